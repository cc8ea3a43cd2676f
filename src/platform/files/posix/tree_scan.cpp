// The tree scan on Linux: each folder opened relative to its parent's descriptor, its names
// read with getdents64 in large batches, the status of every entry with statx (size, time and
// type only, never waiting on a network server's fresh answer), folders and slices of large
// folders shared out over a few threads.
#include "platform/tree_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/tree_scan_blocks.h"

namespace platform {
namespace {

using fault_injection::Fault;
using tree_scan::Block;
using tree_scan::Scan;

// A folder's entries are handed out in slices of this many for their status.
constexpr std::size_t kSliceEntries = 2048;
constexpr std::size_t kListingBuffer = 256 * 1024;

using SharedFd = std::shared_ptr<const posix::Fd>;

ScanKind KindOfType(unsigned char type) {
    switch (type) {
        case DT_REG:
            return ScanKind::File;
        case DT_DIR:
            return ScanKind::Folder;
        case DT_LNK:
            return ScanKind::Link;
        default:
            return ScanKind::Other;
    }
}

ScanKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return ScanKind::File;
    }
    if (S_ISDIR(mode)) {
        return ScanKind::Folder;
    }
    return S_ISLNK(mode) ? ScanKind::Link : ScanKind::Other;
}

std::int64_t Nanoseconds(const struct statx_timestamp& time) {
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

int StatusOf(int folder, const char* name, struct statx& status) {
    constexpr int kFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;
    return statx(folder, name, kFlags, STATX_TYPE | STATX_SIZE | STATX_MTIME, &status) == 0 ? 0
                                                                                            : errno;
}

bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

void FillStatus(ScanEntry& entry, const struct statx& status) {
    entry.kind = KindOfMode(status.stx_mode);
    entry.modified = Nanoseconds(status.stx_mtime);
    entry.size = entry.kind == ScanKind::Folder ? 0 : static_cast<std::int64_t>(status.stx_size);
}

void ReadFolder(Scan& scan, SharedFd folder, Block* block);

// Opens a subfolder through its parent, so that each folder read is the one listed, whatever
// its path names by then; a link put in its place is not followed.
void OpenSubfolder(Scan& scan, SharedFd parent, const std::string& name, Block* block) {
    if (scan.Stopped()) {
        return;
    }
    const int planned = fault_injection::PlannedError(Fault::Open, parent->Get(), name.c_str());
    const int fd = planned != 0 ? -1
                                : openat(parent->Get(), name.c_str(),
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    parent.reset();
    if (fd < 0) {
        block->error = planned != 0 ? planned : errno;
        return;
    }
    ReadFolder(scan, std::make_shared<const posix::Fd>(fd), block);
}

// The status of entries `from` to `to` of the block; each subfolder found is read in turn.
void StatSlice(Scan& scan, const SharedFd& folder, Block* block, std::size_t from, std::size_t to) {
    if (scan.Stopped()) {
        return;
    }
    for (std::size_t i = from; i < to; ++i) {
        ScanEntry& entry = block->entries[i];
        struct statx status;
        const int error = StatusOf(folder->Get(), block->NameOf(entry), status);
        if (error == ENOENT) {
            tree_scan::MarkGone(entry);
            continue;
        }
        if (error != 0) {
            entry.error = error;
            continue;
        }
        FillStatus(entry, status);
        if (entry.kind == ScanKind::Folder) {
            const auto [number, content] = scan.blocks.Add();
            entry.firstChild = number;
            scan.pool.Add([&scan, folder, name = std::string(block->NameOf(entry)),
                           child = content] { OpenSubfolder(scan, folder, name, child); });
        }
    }
    scan.progress.entries.fetch_add(to - from, std::memory_order_relaxed);
}

// Hands every name of the open folder but "." and ".." to `take` (with the type the listing
// gives, DT_UNKNOWN where the file system gives none), in large batches, until `take` answers
// false. Returns 0 or the error that ended the listing.
template <typename Take>
int ForEachName(int folder, Take take) {
    thread_local std::unique_ptr<char[]> buffer(new char[kListingBuffer]);
    for (;;) {
        const ssize_t bytes = getdents64(folder, buffer.get(), kListingBuffer);
        if (bytes <= 0) {
            return bytes < 0 ? errno : 0;
        }
        for (ssize_t at = 0; at < bytes;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.get() + at);
            at += entry->d_reclen;
            if (!IsDotName(entry->d_name) && !take(entry->d_name, entry->d_type)) {
                return 0;
            }
        }
    }
}

// Every name of the folder into the block, then the status of its entries, a large folder's
// in slices that other threads take.
void ReadFolder(Scan& scan, SharedFd folder, Block* block) {
    block->error = ForEachName(folder->Get(), [&](const char* name, unsigned char type) {
        block->Add(name, KindOfType(type));
        return !scan.Stopped();
    });
    const std::size_t count = block->entries.size();
    for (std::size_t from = kSliceEntries; from < count; from += kSliceEntries) {
        const std::size_t to = std::min(count, from + kSliceEntries);
        scan.pool.Add(
            [&scan, folder, block, from, to] { StatSlice(scan, folder, block, from, to); });
    }
    StatSlice(scan, folder, block, 0, std::min(count, kSliceEntries));
}

}  // namespace

std::optional<ScannedTree> ScanTree(const std::string& root, ScanProgress& progress,
                                    ScanOptions options) {
    tree_scan::ScanFrame frame;
    const std::string path = posix::NativePath(root);
    const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return frame.Unread(path.empty() ? ENOENT : errno);
    }
    SharedFd folder = std::make_shared<const posix::Fd>(fd);
    struct statx status;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_MTIME, &status) == 0) {
        frame.Root().modified = Nanoseconds(status.stx_mtime);
    }
    return frame.Run(progress, options,
                     [&](Scan& scan, Block* block) { ReadFolder(scan, folder, block); });
}

int ReadFolderEntries(const std::string& folder,
                      const std::function<bool(std::string_view name)>& keep,
                      std::vector<FolderItem>& items) {
    const std::string path = posix::NativePath(folder);
    if (path.empty()) {
        return ENOENT;
    }
    if (const int planned = fault_injection::PlannedError(Fault::Open, AT_FDCWD, path.c_str())) {
        return planned;
    }
    const posix::Fd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        return errno;
    }
    return ForEachName(fd.Get(), [&](const char* name, unsigned char) {
        if (keep(name)) {
            struct statx status;
            ScanEntry entry;
            entry.error = StatusOf(fd.Get(), name, status);
            if (entry.error == 0) {
                FillStatus(entry, status);
            }
            if (entry.error != ENOENT) {
                items.push_back({name, entry.kind, entry.error, entry.size, entry.modified});
            }
        }
        return true;
    });
}

bool IsNotFound(int error) {
    return error == ENOENT || error == ENOTDIR;
}

}  // namespace platform
