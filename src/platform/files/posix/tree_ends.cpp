/*
 * Opens the source folder and the target's parent and keeps them as descriptors in a TreeEnds, so
 * that later steps can work from open folders. OpenTreeEnds has to succeed first:
 * OpenExistingTarget looks up targetName below targetParent and compares what it finds with
 * sourceSt.
 */
#include "platform/files/posix/tree_ends.h"

#include <errno.h>
#include <fcntl.h>

namespace platform::posix {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

int OpenTreeEnds(const std::string& sourceFolder, const std::string& targetFolder, TreeEnds& ends) {
    if (sourceFolder.empty() || targetFolder.empty()) {
        return ENOENT;
    }
    ends.sourcePath = sourceFolder;
    ends.source.Reset(open(sourceFolder.c_str(), kFolderFlags));
    if (!ends.source.Valid() || fstat(ends.source.Get(), &ends.sourceSt) != 0) {
        return errno;
    }
    if (const int error = ListFolder(ends.source.Get(), ends.entries)) {
        return error;
    }
    ends.targetParent.Reset(open(ParentOf(targetFolder).c_str(), kFolderFlags));
    if (!ends.targetParent.Valid()) {
        return errno;
    }
    if (IsSameOrInside(ends.targetParent.Get(), ends.sourceSt)) {
        return EINVAL;
    }
    ends.targetName = NameOf(targetFolder);
    return 0;
}

int OpenExistingTarget(const TreeEnds& ends, Fd& target) {
    target.Reset(openat(ends.targetParent.Get(), ends.targetName.c_str(), kFolderFlags));
    struct stat targetSt;
    if (!target.Valid() || fstat(target.Get(), &targetSt) != 0) {
        return errno;
    }
    // OpenTreeEnds lets a target equal to the source through: for /a/b onto /a/b the parent /a is
    // not inside the source. Device and inode settle it here, also when a link leads back.
    return SameFile(targetSt, ends.sourceSt) ? EINVAL : 0;
}

}  // namespace platform::posix
