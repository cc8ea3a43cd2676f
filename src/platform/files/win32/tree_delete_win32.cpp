#include <vector>

#include "platform/files.h"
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

}  // namespace

void DeleteFolderContent(const std::wstring& folder, const std::wstring& pattern,
                         unsigned treeFlags) {
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    const bool clear = treeFlags & kTreeClearAttributes;
    for (const FolderEntry& entry : entries) {
        const std::wstring path = Join(folder, entry.name);
        if (IsFolder(entry.attributes) && !IsLink(entry.attributes)) {
            if (treeFlags & kTreeRecurse) {
                DeleteFolderContent(path, pattern, treeFlags);
                ClearFolderAttributes(path, treeFlags);
                // Fails while something stays inside, which is how the folders leading to it
                // stay too.
                RemoveDirectoryW(path.c_str());
            }
        } else if (MatchesPattern(entry.name, pattern)) {
            // A link goes as a link; what it points to is not ours to delete.
            DeleteFileClearing(path, clear);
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

bool DeleteTree(const std::string& folder, const std::string& pattern, unsigned flags) {
    using namespace win32;
    const std::wstring path = ExtendedPath(folder);
    const DWORD attributes = AttributesOf(path);
    if (!IsFolder(attributes)) {
        return false;
    }
    // A link named as the folder goes as a link.
    if (IsLink(attributes)) {
        return DeleteFileClearing(path, flags & kTreeClearAttributes) == 0;
    }
    // The content of a drive, a share or a mounted volume is never deleted as a tree.
    if (IsVolumeRoot(path)) {
        return false;
    }
    DeleteFolderContent(path, Wide(pattern), flags);
    ClearFolderAttributes(path, flags);
    return RemoveDirectoryW(path.c_str()) != 0;
}

}  // namespace platform
