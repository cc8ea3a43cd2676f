// What a restore from a backup into a live folder would do, worked out before anything is
// written: every file and folder of the chosen items of the backup, paired by relative path
// with what stands in the live folder, and the counts the preview shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/restore_files.h"

namespace backup {

// What stands in the live folder at a backup entry's place.
enum class LiveState : std::uint8_t {
    Missing,    // nothing: the entry is new here
    Identical,  // a file of the same size and time (or, for a folder, a folder)
    Older,      // a file older than the backup's
    Newer,      // a file newer than the backup's, or of the same time but another size
    OtherKind,  // a folder where the backup has a file, or a file (or link) where it has a folder
};

inline constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);

struct RestoreEntry {
    std::size_t parent = kNoParent;  // the folder entry that holds it, or none (a chosen item)
    // Its name is the backup's name; its size and time are known only where they are compared:
    // under a folder that is not here, they are left 0.
    platform::EntryFacts backup;
    platform::EntryFacts live;  // valid unless `state` is Missing; its name may differ by case
    LiveState state = LiveState::Missing;
    // Under a folder that is itself in conflict (OtherKind): restored only with that folder.
    bool insideConflict = false;
    bool IsFolder() const { return backup.kind == platform::EntryKind::Folder; }
};

struct PreviewCounts {
    std::int64_t fresh = 0;      // "nouveaux"
    std::int64_t identical = 0;  // "identiques (ignorés)"
    std::int64_t older = 0;      // "plus anciens ici"
    std::int64_t newer = 0;      // "plus récents ici ⚠"
    std::int64_t otherKind = 0;  // a file and a folder of one name
};

// A backup folder that could not be read: nothing under it is in the plan.
struct PlanFailure {
    std::string relative;
    int error = 0;
};

struct RestorePlan {
    std::string backupFolder;  // ending with the separator
    std::string liveFolder;    // ending with the separator
    // A folder before everything it holds, the chosen items in the order given.
    std::vector<RestoreEntry> entries;
    PreviewCounts counts;
    // The entries whose live file is newer than the backup's, which a replace would lose
    // work in, in walk order.
    std::vector<std::size_t> newerLive;
    std::vector<PlanFailure> unreadable;
};

// The plan for restoring `items` (paths relative to `backupFolder`, written with the system's
// separator: a chosen row's name, or a file deep inside for a retry) into `liveFolder`. Folders
// on the way to a deep item are in the plan as folders, without the rest of their content.
RestorePlan PlanRestore(const std::string& backupFolder, const std::vector<std::string>& items,
                        const std::string& liveFolder);

// The entry's path relative to the backup folder, and to the live folder as the live entries
// name it (a missing one under the backup's name).
std::string BackupRelative(const RestorePlan& plan, std::size_t entry);
std::string LiveRelative(const RestorePlan& plan, std::size_t entry);

}  // namespace backup
