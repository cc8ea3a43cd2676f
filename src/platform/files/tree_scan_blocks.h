// What both systems' tree scans share: each folder's entries read into a block of their own
// by whichever thread reads that folder, then laid out as one tree once every thread is done.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/worker_pool.h"
#include "platform/tree_scan.h"

namespace platform::tree_scan {

// While the scan runs, a folder entry's firstChild holds the number of the block of its
// entries, or kNoBlock before it has one.
inline constexpr std::uint32_t kNoBlock = UINT32_MAX;

// One folder's entries. Written by one thread at a time: the one reading the folder, then each
// thread reading the status of a slice of its entries, each slice its own. Names are kept with
// a terminating zero for the system's calls.
struct Block {
    std::string names;
    std::vector<ScanEntry> entries;
    int error = 0;

    ScanEntry& Add(std::string_view name, ScanKind kind) {
        ScanEntry& entry = entries.emplace_back();
        entry.name = static_cast<std::uint32_t>(names.size());
        entry.nameSize = static_cast<std::uint16_t>(name.size());
        entry.kind = kind;
        entry.firstChild = kNoBlock;
        names.append(name);
        names.push_back('\0');
        return entry;
    }
    const char* NameOf(const ScanEntry& entry) const { return names.data() + entry.name; }
};

// Every block of one scan; blocks stay in place while others are added.
class Blocks {
public:
    // A new, empty block and its number.
    std::pair<std::uint32_t, Block*> Add();
    // The tree, from `root` (whose firstChild names the block of its entries), laid out
    // breadth first. Entries marked gone are left out. Called once every thread is done;
    // empties the blocks.
    ScannedTree Assemble(ScanEntry root);

private:
    std::mutex mutex_;  // guards blocks_ while the scan runs
    std::deque<Block> blocks_;
};

// What every task of one scan shares.
struct Scan {
    WorkerPool& pool;
    Blocks& blocks;
    ScanProgress& progress;

    bool Stopped() const { return progress.stop.load(std::memory_order_relaxed); }
};

// One scan from its root: the root's own entry and the block of its entries, then the pool
// that reads everything below it.
class ScanFrame {
public:
    ScanFrame();
    // The root's entry, whose time the system's scan fills in.
    ScanEntry& Root() { return top_; }
    // The tree of a root that cannot be read: the root alone, with `error`.
    ScannedTree Unread(int error);
    // Runs `read(scan, block)` for the root's block on a pool of the options' threads, the
    // caller's included, then lays the tree out; nothing when the scan was asked to stop.
    std::optional<ScannedTree> Run(ScanProgress& progress, const ScanOptions& options,
                                   const std::function<void(Scan& scan, Block* root)>& read);

private:
    Blocks blocks_;
    ScanEntry top_;
    Block* root_ = nullptr;
};

// Threads past this many gain nothing: the kernel's own locks on the folders are the limit.
inline constexpr int kMostThreads = 8;

inline int ThreadsFor(const ScanOptions& options) {
    if (options.threads > 0) {
        return options.threads;
    }
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min(cores, kMostThreads);
}

// An entry that vanished between the listing and its status: left out of the tree.
inline void MarkGone(ScanEntry& entry) {
    entry.parent = kNoBlock;
}

}  // namespace platform::tree_scan
