// Tree copy, tree delete and folder moves of the file services against GNU cp, rm and mv,
// side by side on the same data in one run; then the program's own commands walking 20,000
// selected files against the tools given the same files. Caches cannot be dropped, so every
// file is read once beforehand, the two sides alternate, writes are flushed between runs
// (untimed) and the median of a few runs is kept.
// Usage: fileops_bench [--only=trees|walks|copy|move|move-across|delete|recycle] [--runs=N]
// [disk-folder [memory-folder]]; --runs sets how often each side of a walk runs (3 by default).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileops_timing.h"
#include "fileops_walks.h"
#include "platform/files.h"
#include "platform/toolkit.h"

using namespace fileops_bench;

namespace {

// 200 folders of 100 files make 20,000 files, about 78 MiB. The labels in CompareTrees spell these
// figures out and must be changed along with the constants.
constexpr int kSmallFolders = 200;
constexpr int kSmallFilesPerFolder = 100;
constexpr int kSmallFileSize = 4096;
constexpr int kLargeFiles = 4;
// 256 shifted left by 20 is 268,435,456 bytes, so the four large files take 1 GiB of disk.
constexpr long kLargeFileSize = 256L << 20;
constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;

void MakeSmallTree(const std::string& root) {
    mkdir(root.c_str(), 0755);
    for (int d = 0; d < kSmallFolders; ++d) {
        const std::string folder = root + "/folder" + std::to_string(d);
        mkdir(folder.c_str(), 0755);
        for (int f = 0; f < kSmallFilesPerFolder; ++f) {
            // The last argument differs for each file as long as a folder holds no more than 1000:
            // folder 3, file 7 gives 3007.
            WriteFile(folder + "/file" + std::to_string(f) + ".dat", kSmallFileSize,
                      static_cast<unsigned>(d * 1000 + f));
        }
    }
}

void MakeLargeTree(const std::string& root) {
    mkdir(root.c_str(), 0755);
    for (int f = 0; f < kLargeFiles; ++f) {
        WriteFile(root + "/large" + std::to_string(f) + ".bin", kLargeFileSize,
                  static_cast<unsigned>(f));
    }
}

// Gives 0 when the path cannot be read, so two unreadable paths compare as the same device.
dev_t DeviceOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

// Each side of a comparison is three steps: prepare, do the work, clear away. The sources "small"
// and "large" stay in place throughout, while "out" and "moved" must be gone before each run,
// since cp -r and mv put the tree inside a target folder that already exists.
void CompareTrees(const std::string& disk, const std::string& memory, bool haveMemory) {
    const std::string small = disk + "/small";
    const std::string large = disk + "/large";
    const std::string out = disk + "/out";
    std::printf("Preparing %d files of %d bytes in %d folders and %d files of %ld MiB in %s\n",
                kSmallFolders * kSmallFilesPerFolder, kSmallFileSize, kSmallFolders, kLargeFiles,
                kLargeFileSize >> 20, disk.c_str());
    MakeSmallTree(small);
    MakeLargeTree(large);
    Warm(small);
    Warm(large);

    const auto nothing = [] {};
    // Used after both sides, so each copy starts with no target folder.
    const auto dropOut = [&] { RemoveTree(out); };
    Compare("tree copy, 20,000 x 4 KiB", 5,
            {nothing, [&] { return platform::CopyTree(small, out, "*.*", kBoth); }, dropOut},
            {nothing,
             [&] {
                 return Run({"cp", "-r", small, out});
             },
             dropOut},
            "cp -r");
    Compare("tree copy, 4 x 256 MiB", 3,
            {nothing, [&] { return platform::CopyTree(large, out, "*.*", kBoth); }, dropOut},
            {nothing,
             [&] {
                 return Run({"cp", "-r", large, out});
             },
             dropOut},
            "cp -r");

    // A delete or a move uses up its source, so the tree is made afresh before each run. Both
    // sides get it from cp, which gives them the same starting point, and it is read once to be as
    // warm as the originals.
    const auto copySmall = [&] {
        Run({"cp", "-r", small, out});
        Warm(out);
    };
    Compare("tree delete, 20,000 x 4 KiB", 5,
            {copySmall, [&] { return platform::DeleteTree(out, "*.*", kBoth); }, dropOut},
            {copySmall,
             [&] {
                 return Run({"rm", "-rf", out});
             },
             dropOut},
            "rm -rf");

    const std::string moved = disk + "/moved";
    const auto dropMoved = [&] { RemoveTree(moved); };
    // Within one file system a folder can change its name without its files being copied, so the
    // size of the tree should matter little here.
    Compare("folder move, same file system", 3,
            {copySmall, [&] { return platform::MovePath(out, moved + "/"); }, dropMoved},
            {copySmall,
             [&] {
                 return Run({"mv", out, moved});
             },
             dropMoved},
            "mv");

    // These two need a source on another device than the disk; a plain rename cannot cross that
    // border, so mv has to copy the files and then remove the originals.
    if (haveMemory) {
        const std::string away = memory + "/small";
        const auto copyAway = [&] {
            Run({"cp", "-r", small, away});
            Warm(away);
        };
        Compare("folder move, tmpfs to disk", 3,
                {copyAway, [&] { return platform::MovePath(away, moved + "/"); }, dropMoved},
                {copyAway,
                 [&] {
                     return Run({"mv", away, moved});
                 },
                 dropMoved},
                "mv");
        // The program's own folder move across volumes: copy, then delete what was copied.
        Compare(
            "move by copy, tmpfs to disk", 3,
            {copyAway, [&] { return platform::MoveTreeByCopy(away, moved + "/", "*.*", kBoth); },
             dropMoved},
            {copyAway,
             [&] {
                 return Run({"mv", away, moved});
             },
             dropMoved},
            "mv");
    } else {
        std::printf("folder move across file systems: skipped, %s is on the disk's file system\n",
                    memory.c_str());
    }
    // Gives back over 1 GiB before the walks that main may start next.
    RemoveTree(small);
    RemoveTree(large);
}

}  // namespace

int main(int argc, char** argv) {
    std::string only;
    int walkRuns = 3;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // rfind with position 0 can match only at the start of the word; the prefix is 7
        // characters long, as is that of --runs.
        if (word.rfind("--only=", 0) == 0) {
            only = word.substr(7);
        } else if (word.rfind("--runs=", 0) == 0) {
            // atoi gives 0 for text that is no number, so "--runs=0" and "--runs=abc" both mean
            // one run.
            walkRuns = std::max(1, std::atoi(word.c_str() + 7));
        } else {
            // Folders go by position: the first is for the disk, the second for memory.
            folders.push_back(word);
        }
    }
    const std::string diskBase = folders.size() > 0 ? folders[0] : "/var/tmp";
    const std::string memoryBase = folders.size() > 1 ? folders[1] : "/dev/shm";
    char diskPattern[4096];
    // mkdtemp needs the six X at the end and writes the chosen name over them, hence a writable
    // array and not a string.
    std::snprintf(diskPattern, sizeof diskPattern, "%s/kv-bench-XXXXXX", diskBase.c_str());
    char memoryPattern[4096];
    std::snprintf(memoryPattern, sizeof memoryPattern, "%s/kv-bench-XXXXXX", memoryBase.c_str());
    if (mkdtemp(diskPattern) == nullptr) {
        std::perror("disk folder");
        return 1;
    }
    const std::string disk = diskPattern;
    // The order matters: the device can be looked up only once mkdtemp has made the folder and
    // filled in its name. Two folders on one device give false, and the moves between file systems
    // are then skipped.
    const bool haveMemory =
        mkdtemp(memoryPattern) != nullptr && DeviceOf(memoryPattern) != DeviceOf(disk);
    const std::string memory = memoryPattern;
    // Both sides of the recycle walk use a trash of their own on the disk being measured.
    setenv("XDG_DATA_HOME", (disk + "/data").c_str(), 1);
    // The final 0 keeps a platform the caller has already chosen, whereas the 1 above replaces any
    // value. Both are set before InitToolkit runs.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::printf("%-38s %12s %12s\n", "", "ours", "tool");
    // With no --only both parts run; "trees" runs this one alone, and any other word skips it and
    // is passed on to CompareWalks.
    if (only.empty() || only == "trees") {
        CompareTrees(disk, memory, haveMemory);
    }
    // The toolkit is started for the walks only; the tree comparisons above run without it.
    if (only != "trees") {
        platform::InitToolkit(argc, argv);
        CompareWalks(disk, haveMemory ? memory : std::string(), only, walkRuns);
        platform::EndToolkit();
    }

    // The scratch folders go at the very end, as the walks and the trash under "data" still use
    // the disk one.
    RemoveTree(disk);
    RemoveTree(memory);
    return 0;
}
