// What the file-operation benchmarks share: starting the tools, making and warming files, and
// timing the program's side against a tool's side in turns, median of a few runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fileops_bench {

// Runs the command (its first word looked up on PATH) and waits; true when it exited with 0.
bool Run(const std::vector<std::string>& command);
void RemoveTree(const std::string& path);
// A file of `size` bytes whose content depends on `seed`.
void WriteFile(const std::string& path, long size, unsigned seed);
// Reads every file under `root` once, so that both sides start from the same warm cache.
void Warm(const std::string& root);

struct Side {
    std::function<void()> prepare;  // untimed, before each run
    std::function<bool()> work;     // timed; false marks the line as failed
    std::function<void()> cleanup;  // untimed, after each run
};

// Runs both sides `runs` times, taking turns at going first, flushes the writes outside the
// timing, and prints the medians and their ratio (ours / tool) on one line.
void Compare(const char* label, int runs, const Side& ours, const Side& tool, const char* toolName);

}  // namespace fileops_bench
