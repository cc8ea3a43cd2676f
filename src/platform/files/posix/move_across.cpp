#include "platform/files/posix/move_across.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/file_copier.h"
#include "platform/files/posix/folder_identity.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/temporaries.h"
#include "platform/files/posix/tree_move.h"
#include "platform/files/posix/tree_ops.h"

namespace platform::posix {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

int RemoveSource(int dir, const char* name, const Fingerprint& copied) {
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    if (!copied.Matches(st)) {
        return EBUSY;  // written to since it was copied: the copy is not what the source is
    }
    if (const int error = fault_injection::PlannedError(fault_injection::Fault::Remove, st)) {
        return error;
    }
    // Flag 0 removes a file or link but never a folder, should one have taken the name.
    return unlinkat(dir, name, 0) == 0 ? 0 : errno;
}

bool StillOurCopy(int targetDir, const char* targetName, const PlacedCopy& placed) {
    struct stat st;
    return fstatat(targetDir, targetName, &st, AT_SYMLINK_NOFOLLOW) == 0 && placed.copy.Matches(st);
}

int MoveFileOrLink(int sourceDir, const char* sourceName, const struct stat& sourceSt,
                   int targetDir, const char* targetName, bool replace) {
    PlacedCopy placed;
    if (const int error = PlaceCopy(sourceDir, sourceName, sourceSt, targetDir, targetName, replace,
                                    true, placed)) {
        return error;
    }
    // The copy's data is already on the disk; this stores its name in the folder. A failure is
    // handed on instead of returned, so that FinishMove takes the copy back.
    const int durableError = fsync(targetDir) == 0 ? 0 : errno;
    return FinishMove(sourceDir, sourceName, targetDir, targetName, placed, durableError);
}

// The tree is built under a temporary name beside the target and renamed into place whole,
// so the target name never shows a half-copied folder.
int MoveFolder(const std::string& source, const struct stat& sourceSt, int targetDir,
               const char* targetName) {
    struct stat existing;
    if (fstatat(targetDir, targetName, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return EEXIST;
    }
    Fd sourceFd(open(source.c_str(), kFolderFlags | O_NOFOLLOW));
    std::vector<FolderEntry> entries;
    if (!sourceFd.Valid()) {
        return errno;
    }
    if (IsSameOrInside(targetDir, sourceSt)) {
        return EINVAL;
    }
    if (IsVolumeRoot(source)) {
        return EBUSY;  // a mounted volume is not ours to empty
    }
    if (const int error = ListFolder(sourceFd.Get(), entries)) {
        return error;
    }
    RemoveLeftovers(targetDir);
    TemporaryFolder copy;
    if (const int error = copy.Make(targetDir)) {
        return error;
    }
    WorkerPool pool(TreeHelperCount());
    const TreeCopyJob job{"*", kTreeRecurse, kCopyVerify, &pool};
    CopiedFolder record;
    int error = CopyFolderTree(sourceFd.Get(), sourceSt, std::move(entries), copy.Get(), true, job,
                               &record);
    if (error == 0) {
        error = MakeDurable(copy.Get());
    }
    if (error == 0) {
        error = copy.PlaceAs(targetName);
    }
    if (error != 0) {
        return error;
    }
    if (fsync(targetDir) != 0) {
        return errno;
    }
    return RemoveMovedSource(source, sourceFd.Get(), sourceSt, record, targetDir, targetName,
                             kTreeEverything, pool);
}

}  // namespace

int PlaceCopy(int sourceDir, const char* sourceName, const struct stat& sourceSt, int targetDir,
              const char* targetName, bool replace, bool durable, PlacedCopy& placed) {
    // A durable move that may not replace gets 8 | 16 | 4 = 28; with `replace` it gets 24. Links
    // are not followed, as kCopyFollowSourceLink is never set here.
    const unsigned options = kCopyVerify | (durable ? unsigned{kCopyDurable} : 0u) |
                             (replace ? 0u : unsigned{kCopyNeverReplace});
    const int error =
        S_ISLNK(sourceSt.st_mode)
            ? CopyLinkAt(sourceDir, sourceName, targetDir, targetName, options, &placed.source)
            : CopyFileAt(sourceDir, sourceName, targetDir, targetName, options, &placed.source);
    if (error != 0) {
        return error;
    }
    struct stat copy;
    if (fstatat(targetDir, targetName, &copy, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;  // taken away at once: nothing of ours is left to remove
    }
    // Taken only once the copy has its final name, since giving it that name can move its change
    // time, and an earlier fingerprint would no longer match.
    placed.copy = Fingerprint::Of(copy);
    placed.replaced = replace;
    return 0;
}

// `sourceDir` is used only when `durableError` is 0, so a caller that could not open the source
// folder passes that error here and the copy is taken back. For example, a source rewritten after
// the copy gives EBUSY from RemoveSource: the copy is unlinked and the new content stays at the
// source.
int FinishMove(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               const PlacedCopy& placed, int durableError) {
    const bool ours = StillOurCopy(targetDir, targetName, placed);
    // A copy that someone took away or replaced meanwhile holds the source no more.
    int error = durableError != 0 ? durableError : ours ? 0 : EBUSY;
    if (error == 0) {
        error = RemoveSource(sourceDir, sourceName, placed.source);
    }
    if (error == 0) {
        return 0;
    }
    // The source stays, so the copy goes; a replaced target cannot come back, but then the
    // user had agreed to lose it and its new content is still at the source.
    if (!placed.replaced && ours) {
        unlinkat(targetDir, targetName, 0);
    }
    return error;
}

int MoveAcrossVolumes(const std::string& source, const struct stat& sourceSt,
                      const std::string& target, bool replace) {
    Fd sourceDir(open(ParentOf(source).c_str(), kFolderFlags));
    Fd targetDir(open(ParentOf(target).c_str(), kFolderFlags));
    if (!sourceDir.Valid() || !targetDir.Valid()) {
        return errno;
    }
    const std::string targetName = NameOf(target);
    if (S_ISDIR(sourceSt.st_mode)) {
        return replace ? EISDIR : MoveFolder(source, sourceSt, targetDir.Get(), targetName.c_str());
    }
    // Pipes, sockets and devices have no content that a copy could carry over, so they are
    // refused.
    if (!S_ISREG(sourceSt.st_mode) && !S_ISLNK(sourceSt.st_mode)) {
        return EINVAL;
    }
    return MoveFileOrLink(sourceDir.Get(), NameOf(source).c_str(), sourceSt, targetDir.Get(),
                          targetName.c_str(), replace);
}

}  // namespace platform::posix
