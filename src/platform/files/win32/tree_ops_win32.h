// The tree walks behind CopyTree and DeleteTree, shared with the move to another volume.
#pragma once

#include <string>

namespace platform::win32 {

struct TreeCopyJob {
    std::wstring pattern;
    unsigned treeFlags;    // kTreeRecurse, kTreeClearAttributes
    unsigned fileOptions;  // CopyOption values for each file
};

// Copies the matching entries of `source` into the existing folder `target`, going on after a
// failed entry. True when everything was copied.
bool CopyFolderContent(const std::wstring& source, const std::wstring& target,
                       const TreeCopyJob& job);

// Deletes the matching entries below `folder` and the subfolders that end up empty, going on
// past failures; links are removed as links.
void DeleteFolderContent(const std::wstring& folder, const std::wstring& pattern,
                         unsigned treeFlags);

// Deletes the whole tree of the folder and the folder itself; true when it is gone.
bool RemoveFolderTree(const std::wstring& folder);

}  // namespace platform::win32
