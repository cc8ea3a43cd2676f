#include "platform/files/posix/move_across.h"

#include <errno.h>
#include <fcntl.h>

#include "platform/files.h"
#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/file_copier.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/tree_ops.h"
#include "platform/files/posix/worker_pool.h"

namespace platform::posix {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr unsigned kEverything = kTreeRecurse | kTreeClearAttributes;

bool RemoveSource(int dir, const char* name) {
    return fault_injection::PlannedError(fault_injection::Fault::Remove, dir, name) == 0 &&
           unlinkat(dir, name, 0) == 0;
}

void RemoveFolderTree(int parent, const char* name) {
    Fd dir(openat(parent, name, kFolderFlags | O_NOFOLLOW));
    if (dir.Valid()) {
        DeleteFolderContent(dir.Get(), "*", kEverything);
        dir.Reset();
        unlinkat(parent, name, AT_REMOVEDIR);
    }
}

bool MoveFileOrLink(int sourceDir, const char* sourceName, const struct stat& sourceSt,
                    int targetDir, const char* targetName, bool replace) {
    const unsigned options = kCopyVerify | (replace ? 0u : unsigned{kCopyNeverReplace});
    const int copied = S_ISLNK(sourceSt.st_mode)
                           ? CopyLinkAt(sourceDir, sourceName, targetDir, targetName, options)
                           : CopyFileAt(sourceDir, sourceName, targetDir, targetName, options);
    if (copied != 0) {
        return false;
    }
    if (RemoveSource(sourceDir, sourceName)) {
        return true;
    }
    // The source stays, so the copy goes; a replaced target cannot come back, but then the
    // user had agreed to lose it and its new content is still at the source.
    if (!replace) {
        unlinkat(targetDir, targetName, 0);
    }
    return false;
}

// The tree is built under a temporary name beside the target and renamed into place whole,
// so the target name never shows a half-copied folder.
bool MoveFolder(const std::string& source, const struct stat& sourceSt, int targetDir,
                const char* targetName) {
    struct stat existing;
    Fd sourceFd(open(source.c_str(), kFolderFlags | O_NOFOLLOW));
    if (fstatat(targetDir, targetName, &existing, AT_SYMLINK_NOFOLLOW) == 0 || !sourceFd.Valid() ||
        IsSameOrInside(targetDir, sourceSt)) {
        return false;
    }
    const std::string temporary = TemporaryName("move");
    if (mkdirat(targetDir, temporary.c_str(), 0700) != 0) {
        return false;
    }
    bool placed = false;
    {
        Fd copy(openat(targetDir, temporary.c_str(), kFolderFlags | O_NOFOLLOW));
        WorkerPool pool(CopyHelperCount());
        const TreeCopyJob job{"*", kTreeRecurse, kCopyVerify, &pool};
        if (copy.Valid() && CopyFolderContent(sourceFd.Get(), copy.Get(), job)) {
            CopyFolderAttributes(copy.Get(), sourceSt);
            placed = RenameNoReplace(targetDir, temporary.c_str(), targetDir, targetName) == 0;
        }
    }
    if (!placed) {
        RemoveFolderTree(targetDir, temporary.c_str());
        return false;
    }
    sourceFd.Reset();
    return DeleteTree(source, "*", kEverything);
}

}  // namespace

bool MoveAcrossVolumes(const std::string& source, const struct stat& sourceSt,
                       const std::string& target, bool replace) {
    Fd sourceDir(open(ParentOf(source).c_str(), kFolderFlags));
    Fd targetDir(open(ParentOf(target).c_str(), kFolderFlags));
    if (!sourceDir.Valid() || !targetDir.Valid()) {
        return false;
    }
    const std::string targetName = NameOf(target);
    if (S_ISDIR(sourceSt.st_mode)) {
        return !replace && MoveFolder(source, sourceSt, targetDir.Get(), targetName.c_str());
    }
    if (!S_ISREG(sourceSt.st_mode) && !S_ISLNK(sourceSt.st_mode)) {
        return false;
    }
    return MoveFileOrLink(sourceDir.Get(), NameOf(source).c_str(), sourceSt, targetDir.Get(),
                          targetName.c_str(), replace);
}

}  // namespace platform::posix
