// A whole folder tree read at once, for the backup tools: every entry's name, kind, size and
// modification time, read on a few threads. Reading only; links and other reparse points are
// entries of their own and never entered.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ScanKind : std::uint8_t {
    File,
    Folder,
    Link,   // a symbolic link (Linux), a reparse point (Windows: links, junctions, mount points)
    Other,  // a device, a pipe, a socket
};

struct ScanEntry {
    std::uint32_t name = 0;      // where its name starts in ScannedTree::names
    std::uint16_t nameSize = 0;  // the name's bytes
    ScanKind kind = ScanKind::File;
    std::uint32_t parent = 0;  // its folder's entry; the root's is the root
    // A folder's entries, contiguous: firstChild to firstChild + children - 1.
    std::uint32_t firstChild = 0;
    std::uint32_t children = 0;
    // 0 for a folder whose entries were all read, otherwise the system's error (an errno value,
    // a Windows error code); its entries are then missing, not absent.
    int error = 0;
    std::int64_t size = 0;      // bytes, for files (a link's own size); 0 for folders
    std::int64_t modified = 0;  // nanoseconds since 1970-01-01 00:00 UTC
};

struct ScannedTree {
    // Entry 0 is the root folder itself, with an empty name; every folder's entries come after
    // their folder, and a folder's entries in no particular order.
    std::vector<ScanEntry> entries;
    std::string names;
    // Folders whose entries could not be read (the root included), the first one's error.
    std::uint64_t unreadFolders = 0;
    int firstError = 0;

    std::string_view NameOf(const ScanEntry& entry) const {
        return std::string_view(names).substr(entry.name, entry.nameSize);
    }
    std::string_view NameOf(std::uint32_t index) const { return NameOf(entries[index]); }
    // The entry's path below the root, its names joined by the system's separator; "" for the
    // root.
    std::string RelativePath(std::uint32_t index) const;
};

// Shared with the scan while it runs: how far it got, and a request to stop, from any thread.
struct ScanProgress {
    std::atomic<std::uint64_t> entries{0};
    std::atomic<bool> stop{false};
};

struct ScanOptions {
    // Threads that read at once, the caller's included; 0 for the machine's choice.
    int threads = 0;
};

// Reads the tree below `root` (a folder path, with or without its trailing separator). A root
// that cannot be read gives the root alone, with its error. Nothing when `progress.stop` was
// raised before the end.
std::optional<ScannedTree> ScanTree(const std::string& root, ScanProgress& progress,
                                    ScanOptions options = {});

// One entry of a folder read on its own.
struct FolderItem {
    std::string name;
    ScanKind kind = ScanKind::File;
    int error = 0;  // its status could not be read
    std::int64_t size = 0;
    std::int64_t modified = 0;
};

// The entries of one folder (nothing below it) whose names `keep` takes, with their status,
// added to `items`; only the names kept cost a status. Returns 0, or the error that stopped the
// listing (what was read stays in `items`).
int ReadFolderEntries(const std::string& folder,
                      const std::function<bool(std::string_view name)>& keep,
                      std::vector<FolderItem>& items);

// Whether `error` says that a path names nothing (it or a folder on the way is missing, or is
// a file), rather than that it could not be read.
bool IsNotFound(int error);

}  // namespace platform
