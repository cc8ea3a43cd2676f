#include "platform/files/win32/hidden_links.h"

#include <vector>

#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::win32 {
namespace {

// The path of what a handle opened on `path` (links not followed) is, as the system names it:
// for a link it shows, the link's own path; for one it hides, its target's. "" when it cannot
// be opened.
std::wstring FinalPathOf(const std::wstring& path) {
    UniqueHandle item(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!item.Valid()) {
        return {};
    }
    std::vector<wchar_t> name(MAX_PATH + 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length =
            GetFinalPathNameByHandleW(item.Get(), name.data(), static_cast<DWORD>(name.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            return std::wstring(name.data(), length);
        }
        name.resize(length + 1);
    }
    return {};
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool ReachedThroughHiddenLink(const std::wstring& path) {
    const std::wstring item = FinalPathOf(path);
    if (item.empty()) {
        return false;
    }
    // An item the system places at the very path asked for is that entry: a link it hides
    // would have put it where the link points. Only otherwise (a link on the way, another
    // drive letter, short names) are its folder's listing and the folder itself looked at,
    // which a walk over a folder's files would pay once per file.
    if (SameText(item, WithoutTrailingSeparator(path))) {
        return false;
    }
    // The name as the folder lists it (long, whatever form the caller used).
    WIN32_FIND_DATAW listed;
    const HANDLE find = FindFirstFileW(WithoutTrailingSeparator(path).c_str(), &listed);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(find);
    const std::wstring folder = FinalPathOf(ParentOf(path));
    if (folder.empty()) {
        return false;
    }
    return !SameText(item, Join(folder, listed.cFileName));
}

}  // namespace platform::win32
