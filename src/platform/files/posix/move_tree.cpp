#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/files/posix/temporaries.h"
#include "platform/files/posix/tree_ends.h"
#include "platform/files/posix/tree_move.h"
#include "platform/files/posix/tree_ops.h"

namespace platform::posix {
namespace {

struct MoveCopy {
    int copyError = 0;
    int durableError = 0;
    int placeError = 0;
};

// Merging into an existing folder puts each file in place as it is complete.
MoveCopy CopyIntoExisting(TreeEnds& ends, const TreeCopyJob& job, CopiedFolder& record) {
    MoveCopy result;
    Fd target;
    if ((result.copyError = OpenExistingTarget(ends, target)) != 0) {
        return result;
    }
    OtherVolumes volumes;
    result.copyError = CopyFolderTree(ends.source.Get(), ends.sourceSt, std::move(ends.entries),
                                      target.Get(), false, job, &record, &volumes);
    if (result.copyError == 0) {
        result.durableError = MakeDurable(target.Get(), &volumes);
    }
    return result;
}

// A new folder is built aside and appears whole, so that a killed move leaves no folder under
// the target's name that looks complete; a failed one leaves the target as it was.
MoveCopy CopyAsNewFolder(TreeEnds& ends, const TreeCopyJob& job, CopiedFolder& record) {
    MoveCopy result;
    const int parent = ends.targetParent.Get();
    RemoveLeftovers(parent);
    TemporaryFolder copy;
    if ((result.copyError = copy.Make(parent)) != 0) {
        return result;
    }
    result.copyError = CopyFolderTree(ends.source.Get(), ends.sourceSt, std::move(ends.entries),
                                      copy.Get(), true, job, &record);
    if (result.copyError == 0) {
        result.durableError = MakeDurable(copy.Get());
    }
    if (result.copyError != 0 || result.durableError != 0) {
        return result;
    }
    result.placeError = copy.PlaceAs(ends.targetName.c_str());
    if (result.placeError == 0 && fsync(parent) != 0) {
        result.durableError = errno;
    }
    return result;
}

}  // namespace
}  // namespace platform::posix

namespace platform {

int MoveTreeByCopyError(const std::string& sourceFolder, const std::string& targetFolder,
                        const std::string& pattern, unsigned flags, int* sourceLeft) {
    using namespace posix;
    TreeEnds ends;
    if (const int error = OpenTreeEnds(NativePath(sourceFolder), NativePath(targetFolder), ends)) {
        return error;
    }
    WorkerPool pool(TreeHelperCount());
    const TreeCopyJob job = CallerCopyJob(pattern, flags, pool);
    CopiedFolder record;
    struct stat existing;
    const bool exists =
        fstatat(ends.targetParent.Get(), ends.targetName.c_str(), &existing, 0) == 0 ||
        fstatat(ends.targetParent.Get(), ends.targetName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) ==
            0;
    const MoveCopy copy =
        exists ? CopyIntoExisting(ends, job, record) : CopyAsNewFolder(ends, job, record);
    for (const int error : {copy.copyError, copy.placeError, copy.durableError}) {
        if (error != 0) {
            return error;
        }
    }
    // What stays in the source (changed, added, in use, on another volume) is no failure of the
    // move: it was not part of the copy. The caller hears of it all the same.
    const int left =
        RemoveMovedSource(ends.sourcePath, ends.source.Get(), ends.sourceSt, record,
                          ends.targetParent.Get(), ends.targetName.c_str(), flags, pool);
    if (sourceLeft != nullptr) {
        *sourceLeft = left;
    }
    return 0;
}

}  // namespace platform
