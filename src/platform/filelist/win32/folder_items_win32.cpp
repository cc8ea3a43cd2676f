/*
 * Reads a folder through the platform's file layer and turns its entries into list items, with
 * UTF-8 names and times in seconds since 1970. Items are appended, and a folder that cannot be
 * read leaves the caller's list untouched.
 */
#include "platform/filelist/win32/folder_items_win32.h"

#include "platform/files/name_pattern.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::filelist::win32 {
namespace {

// FILETIME counts 100-nanosecond steps since 1601.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::int64_t SecondsSince1970(const FILETIME& time) {
    // The low half is unsigned, so widening it cannot disturb the high half.
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // 116,444,736,015,000,000 ticks are 11,644,473,601 whole seconds, which gives 1; the half
    // second is dropped.
    return ticks / kTicksPerSecond - kSecondsFrom1601To1970;
}

}  // namespace

bool ReadFolderItems(const std::string& folder, const std::string& pattern,
                     std::vector<FolderItem>& items, std::atomic<std::uint64_t>* answered) {
    namespace files = platform::win32;
    std::vector<files::FolderEntry> entries;
    const std::wstring path = files::ExtendedPath(folder);
    if (path.empty() || !files::ListFolder(path, entries, answered)) {
        return false;
    }
    // The same pattern rules as the Linux list, on the name as the program holds it.
    const NamePattern wildcard(pattern);
    items.reserve(items.size() + entries.size());
    for (const files::FolderEntry& entry : entries) {
        const bool isFolder = files::IsFolder(entry.attributes);
        std::string name = files::Utf8(entry.name);
        // The pattern sifts files only: with "*.txt" the subfolders still appear.
        if (!isFolder && !wildcard.Matches(name)) {
            continue;
        }
        FolderItem item;
        item.name = std::move(name);
        item.folder = isFolder;
        item.size = isFolder ? 0 : static_cast<std::int64_t>(entry.size);
        item.modified = SecondsSince1970(entry.lastWrite);
        items.push_back(std::move(item));
    }
    return true;
}

}  // namespace platform::filelist::win32
