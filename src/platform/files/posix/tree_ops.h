// The tree walks behind CopyTree and DeleteTree, on open folders, for the move to another
// volume as well.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform::posix {

class WorkerPool;

struct TreeCopyJob {
    std::string pattern;
    unsigned treeFlags;    // kTreeRecurse, kTreeClearAttributes
    unsigned fileOptions;  // CopyOption values for each file
    WorkerPool* pool;      // shares the files of each folder out, when there is one
};

// How many helper threads a tree copy should start on this machine.
int CopyHelperCount();

// Copies the matching entries of `sourceDir` into the existing folder `targetDir`, going on
// after a failed entry. True when everything was copied.
bool CopyFolderContent(int sourceDir, int targetDir, const TreeCopyJob& job);

// Gives a folder made by a copy its source's permissions and times, once its content is in.
void CopyFolderAttributes(int targetDir, const struct stat& source);

// Deletes the matching entries below `dir` and the subfolders that end up empty, going on
// past failures.
void DeleteFolderContent(int dir, const std::string& pattern, unsigned treeFlags);

}  // namespace platform::posix
