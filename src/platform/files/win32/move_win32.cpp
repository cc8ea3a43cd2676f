// Renames and moves on Windows. Within a volume one MoveFileExW; across volumes a complete,
// flushed copy is put in place before the source goes.
#include "platform/files.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::win32 {

DWORD MoveRefusal(const std::wstring& from, DWORD attributes, const std::wstring& to,
                  bool replace) {
    if (IsVolumeRoot(from)) {
        return ERROR_ACCESS_DENIED;
    }
    if (!replace || IsFolder(attributes)) {
        return 0;
    }
    const DWORD target = AttributesOf(to);
    if (target == INVALID_FILE_ATTRIBUTES) {
        return 0;
    }
    // A folder, or a read-only file, in the way: what MoveFileExW itself answers.
    if (IsFolder(target) || (target & FILE_ATTRIBUTE_READONLY)) {
        return ERROR_ACCESS_DENIED;
    }
    // Replacing a file by itself (or a hard link to it) would only lose a name.
    return SameItem(from, to) ? ERROR_INVALID_PARAMETER : 0;
}

DWORD RenameForMove(const std::wstring& from, DWORD attributes, const std::wstring& to,
                    bool replace) {
    if (const DWORD refused = MoveRefusal(from, attributes, to, replace)) {
        return refused;
    }
    // Without MOVEFILE_COPY_ALLOWED another volume is reported rather than copied in a way
    // that could lose the source.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExW(from.c_str(), to.c_str(), flags) ? 0 : GetLastError();
}

DWORD MoveFileAcross(const std::wstring& from, DWORD attributes, const std::wstring& to,
                     bool replace) {
    const unsigned options = kCopyFlush | (replace ? 0u : unsigned{kCopyNeverReplace}) |
                             (IsLink(attributes) ? unsigned{kCopyLinkItself} : 0u);
    if (const DWORD error = CopyFileAside(from, to, options)) {
        return error;
    }
    // A read-only source may be moved; only its deletion needs the attribute lifted.
    const DWORD error = DeleteFileClearing(from, true);
    if (error == 0) {
        return 0;
    }
    SetFileAttributesW(from.c_str(), attributes);
    // The source stays, so the copy goes; a replaced target cannot come back, but then the
    // user had agreed to lose it and its new content is still at the source.
    if (!replace) {
        DeleteFileClearing(to, true);
    }
    return error;
}

}  // namespace platform::win32

namespace platform {
namespace {

using namespace win32;

// The folder move by copy: a new target built aside and put in place whole, then only what
// was copied and is unchanged since leaves the source. Whatever stays there (added or changed
// meanwhile, in use) keeps the move from being complete. 0 or the first Windows error met.
DWORD MoveFolderAcross(const std::wstring& from, const std::wstring& to) {
    if (AttributesOf(to) != INVALID_FILE_ATTRIBUTES) {
        return ERROR_ALREADY_EXISTS;
    }
    const int error =
        MoveTreeByCopyError(Utf8(from), Utf8(to), "*", kTreeRecurse | kTreeClearAttributes);
    if (error != 0) {
        return static_cast<DWORD>(error);
    }
    return AttributesOf(from) == INVALID_FILE_ATTRIBUTES ? 0 : ERROR_DIR_NOT_EMPTY;
}

int Move(const std::string& source, const std::string& target, bool replace) {
    const std::wstring from = ExtendedPath(source);
    const std::wstring to = ExtendedPath(target);
    const DWORD attributes = AttributesOf(from);
    if (from.empty() || to.empty()) {
        return ERROR_INVALID_NAME;
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ERROR_FILE_NOT_FOUND;
    }
    const DWORD error = RenameForMove(from, attributes, to, replace);
    if (error != ERROR_NOT_SAME_DEVICE) {
        return static_cast<int>(error);
    }
    return static_cast<int>(IsFolder(attributes) && !IsLink(attributes)
                                ? MoveFolderAcross(from, to)
                                : MoveFileAcross(from, attributes, to, replace));
}

}  // namespace

int MovePathError(const std::string& source, const std::string& target) {
    return Move(source, target, false);
}

int MovePathReplacingError(const std::string& sourceFile, const std::string& targetFile) {
    const DWORD source = AttributesOf(ExtendedPath(sourceFile));
    if (source == INVALID_FILE_ATTRIBUTES) {
        return ERROR_FILE_NOT_FOUND;
    }
    // Folders are never replaced; for them this is the plain move.
    if (IsFolder(source)) {
        return MovePathError(sourceFile, targetFile);
    }
    return Move(sourceFile, targetFile, true);
}

}  // namespace platform
