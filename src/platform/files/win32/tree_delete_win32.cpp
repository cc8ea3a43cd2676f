#include <vector>

#include "platform/files.h"
#include "platform/files/win32/held_folders_win32.h"
#include "platform/files/win32/tree_ops_win32.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::win32 {
namespace {

// A read-only folder refuses to be removed; clearing the attributes lifts that.
void ClearFolderAttributes(const std::wstring& folder, unsigned treeFlags) {
    if (treeFlags & kTreeClearAttributes) {
        SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A removed folder that another handle still holds is only marked for deletion and stays on
// disk, empty, until that handle goes; the removal reports success all the same. A holder that
// watches it (a listing, another program's window) lets go within moments.
bool GoneForGood(const std::wstring& folder) {
    constexpr int kChecks = 50;
    constexpr DWORD kCheckEveryMs = 20;
    for (int check = 0; check < kChecks; ++check) {
        if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
                return true;
            }
        }
        Sleep(kCheckEveryMs);
    }
    return false;
}

}  // namespace

void DeleteFolderContent(const std::wstring& folder, const std::wstring& pattern,
                         unsigned treeFlags, FirstError* errors) {
    FirstError ignored;
    FirstError& met = errors != nullptr ? *errors : ignored;
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries)) {
        met.Note(GetLastError());
    }
    const bool clear = treeFlags & kTreeClearAttributes;
    for (const FolderEntry& entry : entries) {
        const std::wstring path = Join(folder, entry.name);
        if (IsFolder(entry.attributes) && !IsLink(entry.attributes)) {
            if (treeFlags & kTreeRecurse) {
                DeleteFolderContent(path, pattern, treeFlags, &met);
                ClearFolderAttributes(path, treeFlags);
                // Fails while something stays inside, which is how the folders leading to it
                // stay too.
                if (!RemoveDirectoryW(path.c_str())) {
                    met.Note(GetLastError());
                }
            }
        } else if (MatchesPattern(entry.name, pattern)) {
            // A link goes as a link; what it points to is not ours to delete.
            if (const DWORD error = DeleteFileClearing(path, clear)) {
                met.Note(error);
            }
        }
    }
}

bool RemoveFolderTree(const std::wstring& folder) {
    constexpr unsigned kEverything = kTreeRecurse | kTreeClearAttributes;
    DeleteFolderContent(folder, L"*", kEverything);
    ClearFolderAttributes(folder, kEverything);
    return RemoveDirectoryW(folder.c_str()) != 0;
}

}  // namespace platform::win32

namespace platform {

int DeleteTreeError(const std::string& folder, const std::string& pattern, unsigned flags) {
    using namespace win32;
    const std::wstring path = ExtendedPath(folder);
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ERROR_PATH_NOT_FOUND;
    }
    if (!IsFolder(attributes)) {
        return ERROR_DIRECTORY;
    }
    // A link named as the folder goes as a link.
    if (IsLink(attributes)) {
        return static_cast<int>(DeleteFileClearing(path, flags & kTreeClearAttributes));
    }
    // The content of a drive, a share or a mounted volume is never deleted as a tree.
    if (IsVolumeRoot(path)) {
        return ERROR_ACCESS_DENIED;
    }
    // A folder the program itself holds (a list showing it) would only be marked for deletion.
    LetGoOfFolder(path);
    FirstError errors;
    DeleteFolderContent(path, WidePath(pattern), flags, &errors);
    ClearFolderAttributes(path, flags);
    if (RemoveDirectoryW(path.c_str())) {
        return GoneForGood(path) ? 0 : ERROR_SHARING_VIOLATION;
    }
    errors.Note(GetLastError());
    return static_cast<int>(errors.error);
}

}  // namespace platform
