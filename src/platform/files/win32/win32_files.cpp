/*
 * Answers what the tree walks ask of the file system: an item's attributes, whether two paths lead
 * to one item, what a folder holds and whether a name matches. Items are compared by volume and
 * file index read through a handle, not by the text of their paths. SameItem and IsSameOrInside
 * follow links, while AttributesOf and IdentityOf describe the link itself. Failures come back as
 * plain values, never as exceptions of their own. The one state shared between calls is the
 * counter and seed behind TemporaryName.
 */
#include "platform/files/win32/win32_files.h"

#include <atomic>
#include <cwchar>
#include <optional>
#include <random>

#include "platform/files/name_pattern.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::win32 {
namespace {

// A file index is unique only within its volume, so the volume has to be compared with it.
struct ItemId {
    DWORD volume;
    DWORD high;
    DWORD low;
    bool operator==(const ItemId&) const = default;
};

// Asking only for attributes and sharing everything lets this open items that other programs are
// using. Without FILE_FLAG_BACKUP_SEMANTICS folders could not be opened at all.
bool InformationOf(const std::wstring& path, DWORD flags, BY_HANDLE_FILE_INFORMATION& info) {
    UniqueHandle item(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
    return item.Valid() && GetFileInformationByHandle(item.Get(), &info);
}

// Follows links: the identity of what the path leads to.
std::optional<ItemId> IdOf(const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!InformationOf(path, 0, info)) {
        return std::nullopt;
    }
    return ItemId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

// The failure value has every bit set and would look like a folder and a link at once; test the
// result through IsFolder and IsLink, which rule it out first.
DWORD AttributesOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return data.dwFileAttributes;
}

bool SameItem(const std::wstring& first, const std::wstring& second) {
    const auto a = IdOf(first);
    // Two empty optionals compare equal, so without the first test two missing paths would count
    // as the same item.
    return a && a == IdOf(second);
}

bool IdentityOf(const std::wstring& path, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!InformationOf(path, FILE_FLAG_OPEN_REPARSE_POINT, info)) {
        return false;
    }
    identity.volume = info.dwVolumeSerialNumber;
    identity.indexHigh = info.nFileIndexHigh;
    identity.indexLow = info.nFileIndexLow;
    // Widened before the shift: a high half of 1 and a low half of 5 make 4294967301 bytes.
    identity.size = (ULONGLONG{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    identity.lastWrite =
        (ULONGLONG{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
    return true;
}

// Climbs from `folder` through its parents, comparing each with the ancestor's id: C:\a\b against
// C:\a fails on the first step and succeeds on the second. A step that cannot be opened matches
// nothing and the climb goes on.
bool IsSameOrInside(const std::wstring& folder, const std::wstring& ancestor) {
    const auto id = IdOf(ancestor);
    if (!id) {
        return false;
    }
    std::wstring step = WithoutTrailingSeparator(folder);
    while (!step.empty()) {
        if (IdOf(step) == id) {
            return true;
        }
        std::wstring parent = ParentOf(step);
        // A path that is its own parent would keep the loop running forever.
        if (parent == step) {
            break;
        }
        step = std::move(parent);
    }
    return false;
}

std::wstring TemporaryName(const wchar_t* purpose) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    wchar_t name[64];
    // The fixed parts take 29 characters and the terminator one, which leaves 34 of the 64 for
    // `purpose`. The counter keeps names made within the same tick apart and wraps after 65536.
    std::swprintf(name, 64, L"~kv-%ls-%08lx%08x%04x.tmp", purpose, GetCurrentProcessId(),
                  seed ^ static_cast<unsigned>(GetTickCount64()), counter++ & 0xFFFF);
    return name;
}

bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>& entries) {
    WIN32_FIND_DATAW data;
    // The basic information leaves out the short names, and the large fetch asks for the
    // entries in big batches: both count on folders of many thousands of entries.
    const HANDLE find = FindFirstFileExW(Join(folder, L"*").c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        // An empty drive root has not even "." and "..".
        return GetLastError() == ERROR_FILE_NOT_FOUND && IsFolder(AttributesOf(folder));
    }
    do {
        const wchar_t* name = data.cFileName;
        if (std::wcscmp(name, L".") != 0 && std::wcscmp(name, L"..") != 0) {
            const ULONGLONG size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
            entries.push_back({name, data.dwFileAttributes, size, data.ftLastWriteTime});
        }
    } while (FindNextFileW(find, &data));
    // FindNextFileW returns false at the end and on a failure alike; only this code means the end.
    // It is read before FindClose, which may change it. Entries already appended stay in either
    // case.
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    return complete;
}

bool MatchesPattern(const std::wstring& name, const std::wstring& pattern) {
    const NamePattern wildcard(Utf8(pattern));
    return wildcard.MatchesAll() || wildcard.Matches(Utf8(name));
}

}  // namespace platform::win32
