// Tree copy, tree delete and folder moves of the file services against GNU cp, rm and mv,
// side by side on the same data in one run. Caches cannot be dropped, so every file is read
// once beforehand, the two sides alternate, writes are flushed between runs (untimed) and the
// median of a few runs is kept. Usage: fileops_bench [disk-folder [memory-folder]]
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

extern char** environ;

namespace {

constexpr int kSmallFolders = 200;
constexpr int kSmallFilesPerFolder = 100;
constexpr int kSmallFileSize = 4096;
constexpr int kLargeFiles = 4;
constexpr long kLargeFileSize = 256L << 20;
constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;

bool Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RemoveTree(const std::string& path) {
    Run({"rm", "-rf", path});
}

void WriteFile(const std::string& path, long size, unsigned seed) {
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<char>((i * 2654435761u + seed) >> 13);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    for (long written = 0; written < size;) {
        const long chunk = std::min<long>(size - written, static_cast<long>(block.size()));
        std::fwrite(block.data(), 1, static_cast<size_t>(chunk), file);
        written += chunk;
    }
    std::fclose(file);
}

void MakeSmallTree(const std::string& root) {
    mkdir(root.c_str(), 0755);
    for (int d = 0; d < kSmallFolders; ++d) {
        const std::string folder = root + "/folder" + std::to_string(d);
        mkdir(folder.c_str(), 0755);
        for (int f = 0; f < kSmallFilesPerFolder; ++f) {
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

// Reads everything once so that both sides start from the same warm cache.
void Warm(const std::string& root) {
    Run({"sh", "-c", "find '" + root + "' -type f -exec cat {} + >/dev/null"});
}

double Seconds(const std::function<bool()>& work, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = work() && ok;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Side {
    std::function<void()> prepare;  // untimed, before each run
    std::function<bool()> work;     // timed
    std::function<void()> cleanup;  // untimed, after each run
};

void Compare(const char* label, int runs, const Side& ours, const Side& tool,
             const char* toolName) {
    std::vector<double> ourTimes;
    std::vector<double> toolTimes;
    bool ok = true;
    for (int run = 0; run < runs; ++run) {
        // Alternate which side goes first, so neither always finds the other's leftovers.
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (run + turn) % 2 == 0;
            const Side& side = oursNow ? ours : tool;
            side.prepare();
            sync();
            const double t = Seconds(side.work, ok);
            (oursNow ? ourTimes : toolTimes).push_back(t);
            side.cleanup();
            sync();
        }
    }
    const double a = Median(ourTimes);
    const double b = Median(toolTimes);
    std::printf("%-38s %9.1f ms %9.1f ms  %-8s ratio %.3f%s\n", label, a * 1e3, b * 1e3, toolName,
                a / b, ok ? "" : "  (FAILED)");
    std::fflush(stdout);
}

dev_t DeviceOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string diskBase = argc > 1 ? argv[1] : "/var/tmp";
    const std::string memoryBase = argc > 2 ? argv[2] : "/dev/shm";
    char diskPattern[4096];
    std::snprintf(diskPattern, sizeof diskPattern, "%s/kv-bench-XXXXXX", diskBase.c_str());
    char memoryPattern[4096];
    std::snprintf(memoryPattern, sizeof memoryPattern, "%s/kv-bench-XXXXXX", memoryBase.c_str());
    if (mkdtemp(diskPattern) == nullptr) {
        std::perror("disk folder");
        return 1;
    }
    const std::string disk = diskPattern;
    const bool haveMemory =
        mkdtemp(memoryPattern) != nullptr && DeviceOf(memoryPattern) != DeviceOf(disk);
    const std::string memory = memoryPattern;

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
    std::printf("%-38s %12s %12s\n", "", "ours", "tool");

    const auto nothing = [] {};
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
    Compare("folder move, same file system", 3,
            {copySmall, [&] { return platform::MovePath(out, moved + "/"); }, dropMoved},
            {copySmall,
             [&] {
                 return Run({"mv", out, moved});
             },
             dropMoved},
            "mv");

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
                    memoryBase.c_str());
    }

    RemoveTree(disk);
    RemoveTree(memory);
    return 0;
}
