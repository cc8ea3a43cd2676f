/*
 * Copies a folder tree into a target that may already exist. Both ends are opened first, the
 * target folder is made or accepted, and the walk then works from open descriptors with a pool of
 * helpers.
 */
#include <errno.h>
#include <fcntl.h>

#include "platform/files.h"
#include "platform/files/posix/tree_ends.h"
#include "platform/files/posix/tree_ops.h"

namespace platform {

int CopyTreeError(const std::string& sourceFolder, const std::string& targetFolder,
                  const std::string& pattern, unsigned flags) {
    using namespace posix;
    TreeEnds ends;
    if (const int error = OpenTreeEnds(NativePath(sourceFolder), NativePath(targetFolder), ends)) {
        return error;
    }
    // Owner-only at first; the walk gives a folder made here its source's mode and times last.
    // With EEXIST, `created` stays false and the content is merged.
    const bool created = mkdirat(ends.targetParent.Get(), ends.targetName.c_str(), 0700) == 0;
    if (!created && errno != EEXIST) {
        return errno;
    }
    Fd target;
    if (const int error = OpenExistingTarget(ends, target)) {
        return error;
    }
    WorkerPool pool(TreeHelperCount());
    const TreeCopyJob job = CallerCopyJob(pattern, flags, pool);
    return CopyFolderTree(ends.source.Get(), ends.sourceSt, std::move(ends.entries), target.Get(),
                          created, job);
}

}  // namespace platform
