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
#include "platform/files/worker_pool.h"

namespace platform {
namespace {

using fault_injection::Fault;
using tree_scan::Block;
using tree_scan::Blocks;

// A folder's entries are handed out in slices of this many for their status.
constexpr std::size_t kSliceEntries = 2048;
constexpr std::size_t kListingBuffer = 256 * 1024;

using SharedFd = std::shared_ptr<const posix::Fd>;

struct Scan {
    WorkerPool& pool;
    Blocks& blocks;
    ScanProgress& progress;

    bool Stopped() const { return progress.stop.load(std::memory_order_relaxed); }
};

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
        entry.kind = KindOfMode(status.stx_mode);
        entry.modified = Nanoseconds(status.stx_mtime);
        if (entry.kind == ScanKind::Folder) {
            const auto [number, content] = scan.blocks.Add();
            entry.firstChild = number;
            scan.pool.Add([&scan, folder, name = std::string(block->NameOf(entry)),
                           child = content] { OpenSubfolder(scan, folder, name, child); });
        } else {
            entry.size = static_cast<std::int64_t>(status.stx_size);
        }
    }
    scan.progress.entries.fetch_add(to - from, std::memory_order_relaxed);
}

bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Every name of the folder into the block, then the status of its entries, a large folder's
// in slices that other threads take.
void ReadFolder(Scan& scan, SharedFd folder, Block* block) {
    thread_local std::unique_ptr<char[]> buffer(new char[kListingBuffer]);
    for (;;) {
        if (scan.Stopped()) {
            return;
        }
        const ssize_t bytes = getdents64(folder->Get(), buffer.get(), kListingBuffer);
        if (bytes < 0) {
            block->error = errno;
            break;
        }
        if (bytes == 0) {
            break;
        }
        for (ssize_t at = 0; at < bytes;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.get() + at);
            at += entry->d_reclen;
            if (!IsDotName(entry->d_name)) {
                block->Add(entry->d_name, KindOfType(entry->d_type));
            }
        }
    }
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
    Blocks blocks;
    const auto [number, content] = blocks.Add();
    ScanEntry top;
    top.kind = ScanKind::Folder;
    top.firstChild = number;
    const std::string path = posix::NativePath(root);
    const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        content->error = path.empty() ? ENOENT : errno;
        return blocks.Assemble(top);
    }
    auto folder = std::make_shared<const posix::Fd>(fd);
    struct statx status;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_MTIME, &status) == 0) {
        top.modified = Nanoseconds(status.stx_mtime);
    }
    {
        WorkerPool pool(tree_scan::ThreadsFor(options) - 1);
        Scan scan{pool, blocks, progress};
        pool.Run([&scan, folder = std::move(folder), content = content] {
            ReadFolder(scan, folder, content);
        });
    }
    if (progress.stop.load()) {
        return std::nullopt;
    }
    return blocks.Assemble(top);
}

}  // namespace platform
