// The two ends of a tree copy as the caller names them: the source folder, listed, and the
// folder that holds (or is to hold) the target. The named folders may be links; only the walk
// below them never follows one.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/files/posix/posix_util.h"

namespace platform::posix {

struct TreeEnds {
    std::string sourcePath;
    Fd source;
    struct stat sourceSt {};
    std::vector<FolderEntry> entries;
    Fd targetParent;
    std::string targetName;
};

// Fails at once, with nothing written, when the source cannot be listed, the target's parent
// cannot be opened, or the target would lie inside the source (which would feed the copy with
// its own output, and a move would then delete what it had just copied). Returns 0 or an
// errno value.
int OpenTreeEnds(const std::string& sourceFolder, const std::string& targetFolder, TreeEnds& ends);

// Opens the existing folder `ends.targetName`, which must not be the source itself.
int OpenExistingTarget(const TreeEnds& ends, Fd& target);

}  // namespace platform::posix
