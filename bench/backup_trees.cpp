/*
 * Builds two kinds of file tree for benchmarks: a live folder beside its backup, and a run of
 * daily sets. A file's name, size, time and place all follow from its index or day, so the
 * expected counts need no look at the disk and the worker threads share only values they read.
 * Both builders return early when a stamp for the asked size exists, and write it only after
 * joining their threads, so an interrupted build is done again.
 */
#include "backup_trees.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>
#include <vector>

namespace backup_bench {
namespace {

constexpr long kFilesPerFolder = 200;
constexpr std::int64_t kBaseTime = 1718000000;  // June 2024

// ftruncate sets the size without writing data, so the content reads as zeros and files of equal
// size are equal byte for byte. A file that can't be opened is reported and skipped, and the build
// goes on.
void MakeFile(const std::string& path, long size, std::int64_t seconds) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        return;
    }
    if (ftruncate(fd, size) != 0) {
        std::perror(path.c_str());
    }
    // Access time first, modification time second. This has to follow ftruncate, which can itself
    // move the modification time to now.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 250'000'000}};
    futimens(fd, times);
    close(fd);
}

// Which of the 200 files of folder `folder` is what: a fixed share of each kind per folder, so
// that every folder differs a little, as real ones do.
enum class Role { Identical, NewerInBackup, OlderInBackup, OnlyInBackup, OnlyLive };
// Per 1,005 names: 985 identical, 5 + 5 changed, 5 only in the backup, 5 only live, so that
// each side holds 1,000 files.
constexpr long kSlots = 1005;
// The differing names are the first 20 of every 1,005: index 1,007 is slot 2, newer in the backup,
// and 1,025 is slot 20, identical. MakeComparePair counts with this same function, so counts and
// trees agree.
Role RoleOf(long index) {
    const long slot = index % kSlots;
    if (slot < 5) {
        return Role::NewerInBackup;
    }
    if (slot < 10) {
        return Role::OlderInBackup;
    }
    if (slot < 15) {
        return Role::OnlyInBackup;
    }
    if (slot < 20) {
        return Role::OnlyLive;
    }
    return Role::Identical;
}

std::string FileName(long index) {
    // One name in eight carries accents, as French names do.
    return index % 8 == 0 ? "r\xC3\xA9sum\xC3\xA9 " + std::to_string(index) + ".txt"
                          : "fichier " + std::to_string(index) + ".dat";
}

std::string FolderOf(const std::string& side, long folder, long perTop) {
    return side + "/dossier " + std::to_string(folder / perTop) + "/sous-dossier " +
           std::to_string(folder % perTop);
}

// mkdir makes one level at a time, hence the side, then the top folders, then their subfolders.
// Its results are ignored, so folders left by an earlier run are reused.
void MakeFolders(const std::string& side, long folders, long perTop) {
    mkdir(side.c_str(), 0755);
    for (long top = 0; top * perTop < folders; ++top) {
        mkdir((side + "/dossier " + std::to_string(top)).c_str(), 0755);
    }
    for (long folder = 0; folder < folders; ++folder) {
        mkdir(FolderOf(side, folder, perTop).c_str(), 0755);
    }
}

void MakeFolderFiles(const std::string& root, long folder, long perTop, long files) {
    const std::string backup = FolderOf(root + "/backup", folder, perTop) + "/";
    const std::string live = FolderOf(root + "/live", folder, perTop) + "/";
    // The last folder may be short: with 1,005 names, folder 5 gets only 1,000 to 1,004.
    for (long i = folder * kFilesPerFolder; i < std::min(files, (folder + 1) * kFilesPerFolder);
         ++i) {
        const std::string name = FileName(i);
        const long size = 100 + (i * 37) % 5000;
        // Both sides start from this same size and time; a changed file gets 10 bytes and a day
        // more on its newer side.
        const std::int64_t time = kBaseTime - (i % 100000) * 60;
        switch (RoleOf(i)) {
            case Role::Identical:
                MakeFile(backup + name, size, time);
                MakeFile(live + name, size, time);
                break;
            case Role::NewerInBackup:
                MakeFile(backup + name, size + 10, time + 3600 * 24);
                MakeFile(live + name, size, time);
                break;
            case Role::OlderInBackup:
                MakeFile(backup + name, size, time);
                MakeFile(live + name, size + 10, time + 3600 * 24);
                break;
            case Role::OnlyInBackup:
                MakeFile(backup + name, size, time);
                break;
            case Role::OnlyLive:
                MakeFile(live + name, size, time);
                break;
        }
    }
}

}  // namespace

PairCounts MakeComparePair(const std::string& root, long filesPerSide) {
    // Each side lacks five of every 1,005 names, so 2,000 files per side take 2,010 names.
    const long files = filesPerSide / 1000 * kSlots + filesPerSide % 1000;
    PairCounts counts;
    for (long i = 0; i < files; ++i) {
        switch (RoleOf(i)) {
            case Role::Identical:
                ++counts.identical;
                break;
            case Role::NewerInBackup:
                ++counts.newerInBackup;
                break;
            case Role::OlderInBackup:
                ++counts.olderInBackup;
                break;
            case Role::OnlyInBackup:
                ++counts.onlyInBackup;
                break;
            case Role::OnlyLive:
                ++counts.onlyLive;
                break;
        }
    }
    const std::string stamp = root + "/made-" + std::to_string(filesPerSide);
    if (access(stamp.c_str(), F_OK) == 0) {
        return counts;
    }
    std::printf("Making two trees of %ld files in %s\n", filesPerSide, root.c_str());
    std::fflush(stdout);
    mkdir(root.c_str(), 0755);
    // Rounded up: 1,005 names need 6 folders, and the square root, cut to 2, spreads them over 3
    // top folders.
    const long folders = (files + kFilesPerFolder - 1) / kFilesPerFolder;
    const long perTop = std::max(1L, static_cast<long>(std::sqrt(static_cast<double>(folders))));
    MakeFolders(root + "/backup", folders, perTop);
    MakeFolders(root + "/live", folders, perTop);
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> makers;
    for (unsigned t = 0; t < threads; ++t) {
        // `t` is copied because the loop goes on changing it; the rest is used by reference, which
        // holds because the threads are joined below. Stepping by `threads` gives each folder to
        // exactly one thread.
        makers.emplace_back([&, t] {
            for (long folder = t; folder < folders; folder += threads) {
                MakeFolderFiles(root, folder, perTop, files);
            }
        });
    }
    for (std::thread& maker : makers) {
        maker.join();
    }
    std::ofstream(stamp) << filesPerSide << '\n';
    return counts;
}

std::string MakeVersionSets(const std::string& root, long files) {
    // rapport.odt is one of these: 36,500 files make 100 per set, 99 numbered ones and the report.
    const long perSet = std::max(1L, files / kSets);
    std::string last;
    // Midnight UTC read back with gmtime_r gives the same names in every time zone; day 364 is
    // 2024-06-12.
    const auto setName = [](int day) {
        // Days from 2023-06-14 on, as the sets of a daily backup are named.
        const std::time_t moment = 1686700800 + static_cast<std::time_t>(day) * 86400;
        std::tm date{};
        gmtime_r(&moment, &date);
        char name[64];
        std::strftime(name, sizeof name, "Sauvegarde du %Y-%m-%d", &date);
        return std::string(name);
    };
    last = root + "/" + setName(kSets - 1) + "/Documents/Projets/rapport.odt";
    const std::string stamp = root + "/made-" + std::to_string(files);
    if (access(stamp.c_str(), F_OK) == 0) {
        return last;
    }
    std::printf("Making %d sets of %ld files in %s\n", kSets, perSet, root.c_str());
    std::fflush(stdout);
    mkdir(root.c_str(), 0755);
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> makers;
    for (unsigned t = 0; t < threads; ++t) {
        makers.emplace_back([&, t] {
            for (int day = static_cast<int>(t); day < kSets; day += static_cast<int>(threads)) {
                const std::string set = root + "/" + setName(day);
                mkdir(set.c_str(), 0755);
                mkdir((set + "/Documents").c_str(), 0755);
                const std::string folder = set + "/Documents/Projets/";
                mkdir(folder.c_str(), 0755);
                for (long i = 1; i < perSet; ++i) {
                    // Size and time depend on `i` alone, so these files are alike in every set.
                    MakeFile(folder + FileName(i), 100 + i % 900, kBaseTime - i * 60);
                }
                // Days 0 to 29 hold version 0 and day 364 holds version 12, each version a byte
                // larger and a day later than the one before.
                const int version = day / 30;
                MakeFile(folder + "rapport.odt", 1000 + version, kBaseTime + version * 86400);
            }
        });
    }
    for (std::thread& maker : makers) {
        maker.join();
    }
    std::ofstream(stamp) << files << '\n';
    return last;
}

}  // namespace backup_bench
