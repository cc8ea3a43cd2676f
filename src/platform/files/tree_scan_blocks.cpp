/*
 * Gathers folder blocks while threads scan, then flattens them into one array of entries and one
 * string of names. ScanFrame makes block 0 for the root, and Run lets the reader fill it and add
 * further blocks. Assemble then follows the block numbers held in firstChild and replaces them
 * with indexes into the tree. It takes no lock, so it must come after all reading has ended.
 */
#include "platform/files/tree_scan_blocks.h"

namespace platform::tree_scan {

std::pair<std::uint32_t, Block*> Blocks::Add() {
    const std::lock_guard lock(mutex_);
    blocks_.emplace_back();
    return {static_cast<std::uint32_t>(blocks_.size() - 1), &blocks_.back()};
}

ScannedTree Blocks::Assemble(ScanEntry root) {
    ScannedTree tree;
    // Starts at 1 for the root; entries marked gone are counted too, so the reserve can be too
    // large but never too small.
    std::size_t total = 1;
    std::size_t names = 0;
    for (const Block& block : blocks_) {
        total += block.entries.size();
        names += block.names.size();
    }
    tree.entries.reserve(total);
    tree.names.reserve(names);
    root.parent = 0;
    tree.entries.push_back(root);
    // The entries vector is its own queue: each folder's entries are appended when the folder
    // is reached, so every folder comes before its entries.
    for (std::size_t index = 0; index < tree.entries.size(); ++index) {
        ScanEntry& folder = tree.entries[index];
        // Read before the next line overwrites it: the same field goes from block number to index
        // of the first child.
        const std::uint32_t number = folder.firstChild;
        folder.firstChild = static_cast<std::uint32_t>(tree.entries.size());
        folder.children = 0;
        if (folder.kind != ScanKind::Folder || number == kNoBlock) {
            continue;
        }
        Block& block = blocks_[number];
        folder.error = block.error;
        if (block.error != 0) {
            // First in the tree's breadth-first order, not the first to happen during the scan.
            if (tree.unreadFolders++ == 0) {
                tree.firstError = block.error;
            }
        }
        const auto base = static_cast<std::uint32_t>(tree.names.size());
        tree.names.append(block.names);
        std::uint32_t kept = 0;
        for (ScanEntry entry : block.entries) {
            if (entry.parent == kNoBlock) {
                continue;
            }
            // Offsets counted from the block's own names now count from the tree's: with 4 bytes
            // already there, offset 0 becomes 4.
            entry.name += base;
            entry.parent = static_cast<std::uint32_t>(index);
            tree.entries.push_back(entry);
            ++kept;
        }
        // The push_backs above never reallocate (reserved), so `folder` is still valid.
        folder.children = kept;
        block = Block{};
    }
    blocks_.clear();
    return tree;
}

ScanFrame::ScanFrame() {
    const auto [number, block] = blocks_.Add();
    root_ = block;
    top_.kind = ScanKind::Folder;
    top_.firstChild = number;
}

ScannedTree ScanFrame::Unread(int error) {
    // Set on the block because Assemble overwrites a folder's error with its block's and counts it
    // from there.
    root_->error = error;
    return blocks_.Assemble(top_);
}

std::optional<ScannedTree> ScanFrame::Run(ScanProgress& progress, const ScanOptions& options,
                                          const std::function<void(Scan&, Block*)>& read) {
    {
        WorkerPool pool(ThreadsFor(options) - 1);
        Scan scan{pool, blocks_, progress};
        pool.Run([&] { read(scan, root_); });
    }
    // Also checked after the last read: a stopped scan may have left blocks half filled, so none
    // of it is returned.
    if (progress.stop.load()) {
        return std::nullopt;
    }
    return blocks_.Assemble(top_);
}

}  // namespace platform::tree_scan

namespace platform {

std::string ScannedTree::RelativePath(std::uint32_t index) const {
#ifdef _WIN32
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    std::vector<std::uint32_t> chain;
    // Climbs to the root, whose name is left out: entry 5 in folder 2 under the root gives the
    // chain 5, 2, joined in reverse. Index 0 gives an empty path.
    for (std::uint32_t at = index; at != 0; at = entries[at].parent) {
        chain.push_back(at);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += kSeparator;
        }
        path.append(NameOf(*it));
    }
    return path;
}

}  // namespace platform
