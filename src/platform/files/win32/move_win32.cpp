// Renames and moves on Windows. Within a volume one MoveFileExW; across volumes a complete,
// flushed copy is put in place before the source goes.
#include <cerrno>

#include "platform/files.h"
#include "platform/files/win32/tree_ops_win32.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {
namespace {

using namespace win32;

bool MoveFileAcross(const std::wstring& from, DWORD attributes, const std::wstring& to,
                    bool replace) {
    const unsigned options = kCopyFlush | (replace ? 0u : unsigned{kCopyNeverReplace}) |
                             (IsLink(attributes) ? unsigned{kCopyLinkItself} : 0u);
    if (CopyFileAside(from, to, options) != 0) {
        return false;
    }
    // A read-only source may be moved; only its deletion needs the attribute lifted.
    if (DeleteFileClearing(from, true) == 0) {
        return true;
    }
    SetFileAttributesW(from.c_str(), attributes);
    // The source stays, so the copy goes; a replaced target cannot come back, but then the
    // user had agreed to lose it and its new content is still at the source.
    if (!replace) {
        DeleteFileClearing(to, true);
    }
    return false;
}

// The tree is built under a temporary name beside the target and renamed into place whole,
// so the target name never shows a half-copied folder.
bool MoveFolderAcross(const std::wstring& from, DWORD attributes, const std::wstring& to) {
    const std::wstring parent = ParentOf(to);
    if (AttributesOf(to) != INVALID_FILE_ATTRIBUTES || IsLink(attributes) ||
        !IsFolder(AttributesOf(parent))) {
        return false;
    }
    const std::wstring temporary = Join(parent, TemporaryName(L"move"));
    if (!CreateDirectoryW(temporary.c_str(), nullptr)) {
        return false;
    }
    const TreeCopyJob job{L"*", kTreeRecurse, kCopyFlush};
    const bool placed = CopyFolderContent(from, temporary, job) &&
                        MoveFileExW(temporary.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!placed) {
        RemoveFolderTree(temporary);
        return false;
    }
    SetFileAttributesW(to.c_str(), attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    return DeleteTree(Utf8(from), "*", kTreeRecurse | kTreeClearAttributes);
}

int Move(const std::string& source, const std::string& target, bool replace) {
    const std::wstring from = ExtendedPath(source);
    const std::wstring to = ExtendedPath(target);
    const DWORD attributes = AttributesOf(from);
    if (from.empty() || to.empty() || attributes == INVALID_FILE_ATTRIBUTES) {
        return ENOENT;
    }
    if (IsVolumeRoot(from)) {
        return EBUSY;
    }
    // Without MOVEFILE_COPY_ALLOWED another volume is reported rather than copied in a way
    // that could lose the source.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExW(from.c_str(), to.c_str(), flags)) {
        return 0;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_NOT_SAME_DEVICE) {
        return ErrnoFromWin32(error);
    }
    const bool moved = IsFolder(attributes) && !IsLink(attributes)
                           ? MoveFolderAcross(from, attributes, to)
                           : MoveFileAcross(from, attributes, to, replace);
    const DWORD last = GetLastError();
    return moved ? 0 : ErrnoFromWin32(last != 0 ? last : ERROR_GEN_FAILURE);
}

}  // namespace

int MovePathError(const std::string& source, const std::string& target) {
    return Move(source, target, false);
}

bool MovePath(const std::string& source, const std::string& target) {
    return MovePathError(source, target) == 0;
}

int MovePathReplacingError(const std::string& sourceFile, const std::string& targetFile) {
    const std::wstring from = ExtendedPath(sourceFile);
    const std::wstring to = ExtendedPath(targetFile);
    const DWORD source = AttributesOf(from);
    if (source == INVALID_FILE_ATTRIBUTES) {
        return ENOENT;
    }
    // Folders are never replaced; for them this is the plain move.
    if (IsFolder(source)) {
        return MovePathError(sourceFile, targetFile);
    }
    const DWORD target = AttributesOf(to);
    if (target != INVALID_FILE_ATTRIBUTES) {
        if (IsFolder(target)) {
            return EISDIR;
        }
        if (target & FILE_ATTRIBUTE_READONLY) {
            return EACCES;
        }
        // Replacing a file by itself (or a hard link to it) would only lose a name.
        if (SameItem(from, to)) {
            return EINVAL;
        }
    }
    return Move(sourceFile, targetFile, true);
}

bool MovePathReplacing(const std::string& sourceFile, const std::string& targetFile) {
    return MovePathReplacingError(sourceFile, targetFile) == 0;
}

}  // namespace platform
