#include "platform/files/win32/hidden_links.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::win32 {
namespace {

// Above this size the target is looked at before the copy is written, so that a target that
// refuses it costs no copy; below, only when the copy finds the name taken: looking for a name
// that is not there reads the whole folder on some systems (under Wine, on every lookup).
constexpr ULONGLONG kLookFirstBytes = 1 << 20;

}  // namespace

bool FlushToDisk(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    const bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    if (readOnly) {
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const bool flushed = file.Valid() && FlushFileBuffers(file.Get());
    file.Reset();
    if (readOnly) {
        SetFileAttributesW(path.c_str(), attributes);
    }
    return flushed;
}

namespace {

// Removes a temporary copy, which may have taken over the source's read-only attribute.
void RemoveTemporary(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

// What may stand at the target's place: nothing, or a file we are allowed to replace.
DWORD CheckReplaceable(const std::wstring& source, const std::wstring& target, DWORD existing,
                       unsigned options) {
    if (existing == INVALID_FILE_ATTRIBUTES) {
        return 0;
    }
    if (IsFolder(existing)) {
        return ERROR_ACCESS_DENIED;
    }
    if (options & kCopyNeverReplace) {
        return ERROR_FILE_EXISTS;
    }
    if ((existing & kProtectingAttributes) && !(options & kCopyReplaceProtected)) {
        return ERROR_ACCESS_DENIED;
    }
    // Replacing a file by a copy of itself (or of a hard link to it) would only break links.
    if (SameItem(source, target)) {
        return ERROR_INVALID_PARAMETER;
    }
    return 0;
}

// Writes the complete copy under a fresh name in the target's folder.
DWORD WriteAside(const std::wstring& source, const std::wstring& folder, unsigned options,
                 std::wstring& temporary) {
    const DWORD flags =
        COPY_FILE_FAIL_IF_EXISTS | ((options & kCopyLinkItself) ? COPY_FILE_COPY_SYMLINK : 0);
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = Join(folder, TemporaryName(L"copy"));
        if (CopyFileExW(source.c_str(), temporary.c_str(), nullptr, nullptr, nullptr, flags)) {
            return 0;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            // The copy may have left a partial file of ours.
            RemoveTemporary(temporary);
            return error;
        }
    }
    return ERROR_FILE_EXISTS;
}

}  // namespace

DWORD CopyFileAside(const std::wstring& source, const std::wstring& target, unsigned options) {
    WIN32_FILE_ATTRIBUTE_DATA sourceData;
    if (!GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &sourceData)) {
        return ERROR_FILE_NOT_FOUND;
    }
    const DWORD sourceAttributes = sourceData.dwFileAttributes;
    if (IsFolder(sourceAttributes) && !((options & kCopyLinkItself) && IsLink(sourceAttributes))) {
        return ERROR_ACCESS_DENIED;
    }
    const ULONGLONG size = (ULONGLONG{sourceData.nFileSizeHigh} << 32) | sourceData.nFileSizeLow;
    if (size >= kLookFirstBytes) {
        if (const DWORD error = CheckReplaceable(source, target, AttributesOf(target), options)) {
            return error;
        }
    }
    const std::wstring folder = ParentOf(target);
    if (!IsFolder(AttributesOf(folder))) {
        return ERROR_PATH_NOT_FOUND;
    }
    std::wstring temporary;
    if (const DWORD error = WriteAside(source, folder, options, temporary)) {
        return error;
    }
    if ((options & kCopyFlush) && !IsLink(AttributesOf(temporary)) && !FlushToDisk(temporary)) {
        const DWORD error = GetLastError();
        RemoveTemporary(temporary);
        return error;
    }
    // Mostly the name is free, and the copy takes it at once.
    if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    const DWORD taken = GetLastError();
    const DWORD existing = AttributesOf(target);
    if ((taken != ERROR_ALREADY_EXISTS && taken != ERROR_FILE_EXISTS) ||
        existing == INVALID_FILE_ATTRIBUTES) {
        RemoveTemporary(temporary);
        return taken;
    }
    if (const DWORD error = CheckReplaceable(source, target, existing, options)) {
        RemoveTemporary(temporary);
        return error;
    }
    // A protected target gives way only now, when the complete copy is there to replace it.
    const bool lifted = existing & kProtectingAttributes;
    if (lifted) {
        SetFileAttributesW(target.c_str(), existing & ~kProtectingAttributes);
    }
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING)) {
        return 0;
    }
    const DWORD error = GetLastError();
    RemoveTemporary(temporary);
    if (lifted) {
        SetFileAttributesW(target.c_str(), existing);
    }
    return error;
}

DWORD DeleteFileClearing(const std::wstring& path, bool clearAttributes) {
    return DeleteFileClearing(path, AttributesOf(path), clearAttributes);
}

DWORD DeleteFileClearing(const std::wstring& path, DWORD attributes, bool clearAttributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ERROR_FILE_NOT_FOUND;
    }
    // Clearing the attributes and deleting would both reach what such a link points to.
    if (ReachedThroughHiddenLink(path)) {
        return ERROR_CANT_ACCESS_FILE;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) && !clearAttributes) {
        return ERROR_ACCESS_DENIED;
    }
    const auto remove = [&] {
        return IsFolder(attributes) ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str());
    };
    // Most items have nothing to clear, and clearing costs a call to the system per item: a
    // plain item is deleted at once. One that stays has its attributes cleared all the same, as
    // if they had been cleared first, and one that stayed for its read-only attribute is
    // deleted once it is cleared.
    if (!(attributes & FILE_ATTRIBUTE_READONLY) && remove()) {
        return 0;
    }
    const DWORD first = (attributes & FILE_ATTRIBUTE_READONLY) ? 0 : GetLastError();
    if (!clearAttributes) {
        return first;
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (first != 0 && first != ERROR_ACCESS_DENIED) {
        return first;
    }
    return remove() ? 0 : GetLastError();
}

}  // namespace platform::win32
