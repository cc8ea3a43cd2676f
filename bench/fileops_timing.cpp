/*
 * Runs outside commands, makes and warms test files, and times two ways of doing one job against
 * each other. Compare drives the measurement: each turn goes through prepare, sync, the timed
 * work, cleanup and a second sync, so only the work falls inside the clock. RemoveTree and Warm
 * both go through Run and ignore its result, while a Side may pass that result on as its own
 * success.
 */
#include "fileops_timing.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace fileops_bench {
namespace {

// Calls work() before looking at ok, because the operands swapped would let && skip the work after
// one failure and time nothing. Once false, ok stays false for the rest of the comparison.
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

}  // namespace

bool Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    // posix_spawnp finds the end of the arguments by this null. The other pointers borrow from
    // `command`, which outlives the call.
    argv.push_back(nullptr);
    pid_t child;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal counts as failed too, since it has no exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RemoveTree(const std::string& path) {
    Run({"rm", "-rf", path});
}

void WriteFile(const std::string& path, long size, unsigned seed) {
    std::vector<char> block(static_cast<size_t>(std::min<long>(size, 1L << 20)));
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<char>((i * 2654435761u + seed) >> 13);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    for (long written = 0; written < size;) {
        // A file larger than the block repeats it: 2.5 MiB goes out as 1, 1 and 0.5 MiB.
        const long chunk = std::min<long>(size - written, static_cast<long>(block.size()));
        std::fwrite(block.data(), 1, static_cast<size_t>(chunk), file);
        written += chunk;
    }
    std::fclose(file);
}

void Warm(const std::string& root) {
    Run({"sh", "-c", "find '" + root + "' -type f -exec cat {} + >/dev/null"});
}

void Compare(const char* label, int runs, const Side& ours, const Side& tool,
             const char* toolName) {
    std::vector<double> ourTimes;
    std::vector<double> toolTimes;
    bool ok = true;
    for (int run = 0; run < runs; ++run) {
        // Alternate which side goes first, so neither always finds the other's leftovers.
        for (int turn = 0; turn < 2; ++turn) {
            // Run 0 goes ours, tool; run 1 goes tool, ours.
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
    // The times are in seconds, hence the factor 1e3; a ratio below 1 means our side was faster.
    std::printf("%-38s %9.1f ms %9.1f ms  %-10s ratio %.3f%s\n", label, a * 1e3, b * 1e3, toolName,
                a / b, ok ? "" : "  (FAILED)");
    std::fflush(stdout);
}

}  // namespace fileops_bench
