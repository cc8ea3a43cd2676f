/*
 * Copies and deletes folder trees by recursing over directory listings. Each level is listed twice
 * before anything in it changes: with "*" to find the subfolders to enter, and with the caller's
 * pattern to find the entries to act on. Folder paths within the walk end with a backslash, so
 * that entry names can simply be appended; the public functions add the first one. Copying goes on
 * past a failed entry and reports it at the end, while deletion is judged by whether the top
 * folder itself could be removed.
 */
#include <windows.h>

#include <vector>

#include "platform/files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {
namespace {

// The attributes are those at listing time; later changes to the item do not show here.
struct Entry {
    std::wstring name;
    DWORD attributes;
};

// The entries of `folder` (ending with a backslash) that match `pattern`, "." and ".." left out.
bool List(const std::wstring& folder, const std::wstring& pattern, std::vector<Entry>& entries) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileExW((folder + pattern).c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        // A pattern that matches nothing gives an empty list and counts as success; any other
        // error is a failure.
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") {
            entries.push_back({name, data.dwFileAttributes});
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

bool IsFolder(DWORD attributes) {
    return attributes & FILE_ATTRIBUTE_DIRECTORY;
}
// Links and junctions are never entered, so they cannot lead out of the tree or into a loop.
bool IsLink(DWORD attributes) {
    return attributes & FILE_ATTRIBUTE_REPARSE_POINT;
}

bool CopyFolder(const std::wstring& from, const std::wstring& to, const std::wstring& pattern,
                unsigned flags) {
    std::vector<Entry> all;
    std::vector<Entry> matching;
    // Both listings come before the target is created, so a source that cannot be listed leaves no
    // new folder behind.
    if (!List(from, L"*", all) || !List(from, pattern, matching)) {
        return false;
    }
    if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    bool copied = true;
    for (const Entry& entry : matching) {
        if (IsFolder(entry.attributes) && !IsLink(entry.attributes)) {
            continue;
        }
        const std::wstring target = to + entry.name;
        if (flags & kTreeClearAttributes) {
            // A read-only target would refuse to be overwritten. When the target does not exist
            // yet this call fails harmlessly.
            SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        // The copy stands left of the &&, so it still runs after an earlier entry has failed.
        copied = CopyFileExW((from + entry.name).c_str(), target.c_str(), nullptr, nullptr, nullptr,
                             COPY_FILE_COPY_SYMLINK) &&
                 copied;
    }
    if (flags & kTreeRecurse) {
        // Walks the full listing, not the matching one: with "*.txt" a subfolder "docs" does not
        // match, yet files inside it may. Its target folder is created even if none do.
        for (const Entry& entry : all) {
            if (IsFolder(entry.attributes) && !IsLink(entry.attributes)) {
                copied = CopyFolder(from + entry.name + L"\\", to + entry.name + L"\\", pattern,
                                    flags) &&
                         copied;
            }
        }
    }
    return copied;
}

// Reports nothing itself; whatever could not be deleted makes the later removal of the folder
// around it fail.
void DeleteContent(const std::wstring& folder, const std::wstring& pattern, unsigned flags) {
    std::vector<Entry> all;
    std::vector<Entry> matching;
    List(folder, L"*", all);
    List(folder, pattern, matching);
    for (const Entry& entry : matching) {
        const std::wstring path = folder + entry.name;
        if (flags & kTreeClearAttributes) {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        // Tests the listed attributes, which still tell folders and links apart after the call
        // above has changed those on disk.
        if (!IsFolder(entry.attributes)) {
            DeleteFileW(path.c_str());
        } else if (IsLink(entry.attributes)) {
            RemoveDirectoryW(path.c_str());  // the link goes, what it points to stays
        }
    }
    if (flags & kTreeRecurse) {
        for (const Entry& entry : all) {
            if (IsFolder(entry.attributes) && !IsLink(entry.attributes)) {
                const std::wstring sub = folder + entry.name;
                DeleteContent(sub + L"\\", pattern, flags);
                // Succeeds only on an empty folder, so one that holds entries outside the pattern
                // survives together with its parents.
                RemoveDirectoryW(sub.c_str());
            }
        }
    }
}

}  // namespace

bool CopyTree(const std::string& sourceFolder, const std::string& targetFolder,
              const std::string& pattern, unsigned flags) {
    // The closing backslash makes the prefix test below respect whole names: "C:\a\" is a prefix
    // of "C:\a\b\" but not of "C:\ab\". The same folder given twice is refused too.
    const std::wstring from = win32::WideWithoutTrailingSeparator(sourceFolder) + L"\\";
    const std::wstring to = win32::WideWithoutTrailingSeparator(targetFolder) + L"\\";
    // A target inside the source would feed the copy with its own output.
    if (_wcsnicmp(to.c_str(), from.c_str(), from.size()) == 0) {
        return false;
    }
    return CopyFolder(from, to, win32::Wide(pattern), flags);
}

// True only when the folder itself is gone, so a single file kept by the pattern, or a subfolder
// kept without kTreeRecurse, gives false.
bool DeleteTree(const std::string& folder, const std::string& pattern, unsigned flags) {
    const std::wstring path = win32::WideWithoutTrailingSeparator(folder);
    // A drive root is never emptied.
    if (path.empty() || (path.size() <= 3 && path[1] == L':')) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !IsFolder(attributes)) {
        return false;
    }
    // For a link the content is skipped, as it belongs to the folder pointed to; the removal at
    // the end then takes just the link.
    if (!IsLink(attributes)) {
        DeleteContent(path + L"\\", win32::Wide(pattern), flags);
    }
    if (flags & kTreeClearAttributes) {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    return RemoveDirectoryW(path.c_str()) != 0;
}

}  // namespace platform
