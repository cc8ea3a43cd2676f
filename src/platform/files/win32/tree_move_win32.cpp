// A folder moved by copying its tree: the copy is made durable, and then exactly what it took,
// unchanged since, is deleted from the source; whatever another program added or changed
// meanwhile stays there, with the folders that hold it.

#include "platform/files.h"
#include "platform/files/win32/held_folders_win32.h"
#include "platform/files/win32/tree_ops_win32.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::win32 {
namespace {

void RemoveFolderIfEmpty(const std::wstring& folder, bool clearAttributes, FirstError& left) {
    const DWORD attributes = AttributesOf(folder);
    if (clearAttributes) {
        SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    if (!RemoveDirectoryW(folder.c_str())) {
        left.Note(GetLastError());
        if (clearAttributes) {
            SetFileAttributesW(folder.c_str(), attributes);
        }
    }
}

// Returns why something stayed, 0 when everything copied went.
DWORD RemoveCopied(const CopyRecord& record, unsigned treeFlags) {
    const bool clear = treeFlags & kTreeClearAttributes;
    FirstError left;
    for (const CopyRecord::File& file : record.files) {
        FileIdentity now;
        if (IdentityOf(file.path, now) && now == file.before) {
            if (const DWORD error = DeleteFileClearing(file.path, clear)) {
                left.Note(error);
            }
        }
    }
    // Deepest first; a folder that still holds something stays, as it was.
    for (const std::wstring& folder : record.folders) {
        RemoveFolderIfEmpty(folder, clear, left);
    }
    return left.error;
}

// Copies into a folder of a temporary name beside the target, then gives it the target's name,
// so that a missing target appears only once its whole content is in.
DWORD CopyAsNewFolder(const std::string& source, const std::wstring& target, TreeCopyJob& job) {
    const std::wstring parent = ParentOf(target);
    if (parent.empty() || !IsFolder(AttributesOf(parent))) {
        return ERROR_PATH_NOT_FOUND;
    }
    const std::wstring temporary = Join(parent, TemporaryName(L"move"));
    DWORD error = CopyTreeWith(source, Utf8(temporary), job);
    if (error == 0 && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != 0 && IsFolder(AttributesOf(temporary))) {
        RemoveFolderTree(temporary);
    }
    return error;
}

}  // namespace
}  // namespace platform::win32

namespace platform {

int MoveTreeByCopyError(const std::string& sourceFolder, const std::string& targetFolder,
                        const std::string& pattern, unsigned flags, int* sourceLeft) {
    using namespace win32;
    const std::wstring from = ExtendedPath(sourceFolder);
    const std::wstring to = ExtendedPath(targetFolder);
    if (from.empty() || to.empty()) {
        return ERROR_INVALID_NAME;
    }
    CopyRecord record;
    const unsigned fileOptions =
        kCopyFlush | ((flags & kTreeClearAttributes) ? unsigned{kCopyReplaceProtected} : 0u);
    TreeCopyJob job{WidePath(pattern), flags, fileOptions, nullptr, &record};
    const DWORD error = AttributesOf(to) != INVALID_FILE_ATTRIBUTES
                            ? CopyTreeWith(sourceFolder, targetFolder, job)
                            : CopyAsNewFolder(sourceFolder, to, job);
    if (error != 0) {
        return static_cast<int>(error);
    }
    // What stays in the source (changed, added, in use) is no failure of the move: it was not
    // part of the copy. A link named as the source goes as a link, and a volume's root is never
    // emptied.
    const DWORD attributes = AttributesOf(from);
    FirstError left;
    if (IsLink(attributes)) {
        if (!RemoveDirectoryW(from.c_str())) {
            left.Note(GetLastError());
        }
    } else if (IsVolumeRoot(from)) {
        left.Note(ERROR_ACCESS_DENIED);
    } else {
        // A folder the program itself holds (a list showing it) would stay, empty.
        LetGoOfFolder(from);
        if (const DWORD error = RemoveCopied(record, flags)) {
            left.Note(error);
        }
        RemoveFolderIfEmpty(from, flags & kTreeClearAttributes, left);
    }
    if (sourceLeft != nullptr) {
        *sourceLeft = static_cast<int>(left.error);
    }
    return 0;
}

}  // namespace platform
