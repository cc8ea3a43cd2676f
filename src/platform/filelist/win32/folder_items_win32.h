// Reads one folder in a single pass for the Windows file list: one FindFirstFileExW listing,
// whose entries already carry size, time and attributes.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::filelist::win32 {

struct FolderItem {
    std::string name;           // UTF-8 (WTF-8): every name the system holds survives
    std::int64_t size = 0;      // bytes; 0 for folders
    std::int64_t modified = 0;  // seconds since 1970
    bool folder = false;        // folders, and links to folders
};

// The subfolders of `folder` and those of its files that match `pattern` (Windows wildcards;
// "*" or "*.*" takes every file), in the order the system lists them, "." and ".." left out.
// False, with nothing listed, when the folder cannot be read. `answered`, when given, grows
// with each entry the system hands over.
bool ReadFolderItems(const std::string& folder, const std::string& pattern,
                     std::vector<FolderItem>& items,
                     std::atomic<std::uint64_t>* answered = nullptr);

}  // namespace platform::filelist::win32
