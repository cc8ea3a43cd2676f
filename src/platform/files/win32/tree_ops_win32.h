// The tree walks behind CopyTree, DeleteTree and MoveTreeByCopy, shared with the move to
// another volume.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/files/win32/win32_files.h"

namespace platform::win32 {

// The first failure a walk met; the walk itself goes on.
struct FirstError {
    DWORD error = 0;
    void Note(DWORD met) {
        if (error == 0) {
            error = met != 0 ? met : ERROR_GEN_FAILURE;
        }
    }
};

// What a copy took from its source, so that a move deletes exactly that and nothing else.
struct CopyRecord {
    struct File {
        std::wstring path;
        FileIdentity before;  // as it was when its copy began
    };
    std::vector<File> files;
    std::vector<std::wstring> folders;  // each after the folders inside it
};

struct TreeCopyJob {
    std::wstring pattern;
    unsigned treeFlags;    // kTreeRecurse, kTreeClearAttributes
    unsigned fileOptions;  // CopyOption values for each file
    FirstError* errors = nullptr;
    CopyRecord* record = nullptr;
};

// Copies the matching entries of `source` into the existing folder `target`, going on after a
// failed entry. True when everything was copied.
bool CopyFolderContent(const std::wstring& source, const std::wstring& target,
                       const TreeCopyJob& job);

// CopyTree with `job`: checks the two folders, creates the target when missing and copies into
// it. Returns 0 or the first Windows error met.
DWORD CopyTreeWith(const std::string& sourceFolder, const std::string& targetFolder,
                   TreeCopyJob& job);

// Deletes the matching entries below `folder` and the subfolders that end up empty, going on
// past failures; links are removed as links.
void DeleteFolderContent(const std::wstring& folder, const std::wstring& pattern,
                         unsigned treeFlags, FirstError* errors = nullptr);

// Deletes the whole tree of the folder and the folder itself; true when it is gone.
bool RemoveFolderTree(const std::wstring& folder);

}  // namespace platform::win32
