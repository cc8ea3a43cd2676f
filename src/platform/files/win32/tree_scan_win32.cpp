// The tree scan on Windows: one FindFirstFileExW listing per folder gives every entry's name,
// attributes, size and last write at once; folders are shared out over a few threads.
#include <windows.h>

#include <algorithm>

#include "platform/files/tree_scan_blocks.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"
#include "platform/tree_scan.h"

namespace platform {
namespace {

using tree_scan::Block;
using tree_scan::Scan;

// FILETIME counts 100 ns from 1601; the scan counts nanoseconds from 1970.
constexpr long long kTicksFrom1601To1970 = 116444736000000000LL;

// Asks for a link before a folder: a junction or folder link carries the directory attribute too,
// and taken for a folder it would be entered by ReadFolder.
ScanKind KindOf(DWORD attributes) {
    if (win32::IsLink(attributes)) {
        return ScanKind::Link;
    }
    return win32::IsFolder(attributes) ? ScanKind::Folder : ScanKind::File;
}

// Joins the two halves into one 64-bit tick count, moves the origin to 1970 and scales by 100. For
// example, 116444736010000000 ticks leave 10000000 after the subtraction, which gives 1000000000
// ns, one second into 1970.
std::int64_t Nanoseconds(const FILETIME& time) {
    const long long ticks =
        static_cast<long long>((ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime);
    return (ticks - kTicksFrom1601To1970) * 100;
}

// Fills one block with one folder's entries. Subfolders are not walked on the stack: each gets a
// block of its own, its number goes into firstChild, and a pool job fills it later. A stopped scan
// leaves the block as it is, and jobs still queued end here one by one.
void ReadFolder(Scan& scan, const std::wstring& path, Block* block) {
    if (scan.Stopped()) {
        return;
    }
    std::vector<win32::FolderEntry> listing;
    if (!win32::ListFolder(path, listing)) {
        const DWORD error = GetLastError();
        // A last error of 0 would pass for success, so it becomes ERROR_READ_FAULT. The loop below
        // still runs, since a listing that broke off midway keeps the entries read so far.
        block->error = error != 0 ? static_cast<int>(error) : ERROR_READ_FAULT;
    }
    for (const win32::FolderEntry& found : listing) {
        ScanEntry& entry = block->Add(win32::Utf8(found.name), KindOf(found.attributes));
        entry.modified = Nanoseconds(found.lastWrite);
        if (entry.kind == ScanKind::Folder) {
            const auto [number, content] = scan.blocks.Add();
            entry.firstChild = number;
            // The child path and the block pointer are captured by value, because the job may run
            // after this call has returned. The scan is captured by reference and must outlive
            // every job.
            scan.pool.Add([&scan, child = win32::Join(path, found.name), folder = content] {
                ReadFolder(scan, child, folder);
            });
        } else {
            entry.size = static_cast<std::int64_t>(found.size);
        }
    }
    // Counted once per folder, links and subfolders included. The relaxed order carries the number
    // alone and tells a reader nothing about entries being ready.
    scan.progress.entries.fetch_add(listing.size(), std::memory_order_relaxed);
}

}  // namespace

// The root need only have the directory attribute, so a folder link named as the root is scanned,
// while one found below it is recorded as a link.
std::optional<ScannedTree> ScanTree(const std::string& root, ScanProgress& progress,
                                    ScanOptions options) {
    tree_scan::ScanFrame frame;
    const std::wstring path = win32::ExtendedPath(root);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        !win32::IsFolder(data.dwFileAttributes)) {
        const DWORD error = path.empty() ? ERROR_PATH_NOT_FOUND : GetLastError();
        return frame.Unread(error != 0 ? static_cast<int>(error) : ERROR_DIRECTORY);
    }
    frame.Root().modified = Nanoseconds(data.ftLastWriteTime);
    return frame.Run(progress, options,
                     [&](Scan& scan, Block* block) { ReadFolder(scan, path, block); });
}

// Lists a single level on the calling thread. Items are appended to what the caller passed in, and
// after a listing that broke off both the entries read and the error come back.
int ReadFolderEntries(const std::string& folder,
                      const std::function<bool(std::string_view name)>& keep,
                      std::vector<FolderItem>& items) {
    const std::wstring path = win32::ExtendedPath(folder);
    std::vector<win32::FolderEntry> listing;
    int error = 0;
    if (path.empty()) {
        error = ERROR_PATH_NOT_FOUND;
    } else if (!win32::ListFolder(path, listing)) {
        const DWORD last = GetLastError();
        error = last != 0 ? static_cast<int>(last) : ERROR_READ_FAULT;
    }
    for (const win32::FolderEntry& found : listing) {
        std::string name = win32::Utf8(found.name);
        // The name is moved into the item right after this call, so `keep` must not hold on to its
        // view.
        if (keep(name)) {
            const ScanKind kind = KindOf(found.attributes);
            items.push_back({std::move(name), kind, 0,
                             kind == ScanKind::Folder ? 0 : static_cast<std::int64_t>(found.size),
                             Nanoseconds(found.lastWrite)});
        }
    }
    return error;
}

// A file standing where a folder was expected, and a name the system cannot accept, count as not
// found too.
bool IsNotFound(int error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME;
}

}  // namespace platform
