// The trees the backup tools' benchmark measures on: a live folder and its backup whose
// differences are known by construction, and a backup folder of many sets for the versions.
#pragma once

#include <cstdint>
#include <string>

namespace backup_bench {

// What MakeComparePair made: files only, folders excluded.
struct PairCounts {
    long identical = 0;
    long newerInBackup = 0;  // changed since: newer in the backup, larger
    long olderInBackup = 0;  // changed since: older in the backup, smaller
    long onlyInBackup = 0;
    long onlyLive = 0;
};

// `root`/backup and `root`/live holding `filesPerSide` files each (a multiple of 1,000): 98.5 %
// identical, 1 % changed (half newer on each side), 0.5 % only on each side, in folders of 200
// files two levels deep, names with accents among them. Made once: when `root` holds a pair of that
// size already, it is kept.
PairCounts MakeComparePair(const std::string& root, long filesPerSide);

// `root` holding 365 daily sets ("Sauvegarde du 2023-06-14" on), each with a folder
// "Documents/Projets" of about `files` / 365 files, "rapport.odt" among them, changed every 30
// days. Kept when made already. Returns the path of the last set's "rapport.odt".
std::string MakeVersionSets(const std::string& root, long files);

inline constexpr int kSets = 365;

}  // namespace backup_bench
