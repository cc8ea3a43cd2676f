#include <errno.h>
#include <fcntl.h>
#include <stdio.h>

#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/posix_util.h"

namespace platform::posix {
namespace {

// The name is held by an empty placeholder of our own; the rename may replace only that.
// A placeholder that someone filled meanwhile makes the rename fail (a folder that is no
// longer empty) rather than lose what they put there.
int RenameOntoPlaceholder(int fromDir, const char* from, int toDir, const char* to,
                          const struct stat& placeholder, bool isFolder) {
    int error = EEXIST;
    struct stat now;
    if (fstatat(toDir, to, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, placeholder) &&
        (isFolder || now.st_size == 0)) {
        if (renameat(fromDir, from, toDir, to) == 0) {
            return 0;
        }
        error = errno;
    }
    if (fstatat(toDir, to, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, placeholder)) {
        unlinkat(toDir, to, isFolder ? AT_REMOVEDIR : 0);
    }
    return error;
}

int FileRenameWithoutFlag(int fromDir, const char* from, int toDir, const char* to) {
    if (linkat(fromDir, from, toDir, to, 0) == 0) {
        if (unlinkat(fromDir, from, 0) == 0) {
            return 0;
        }
        const int error = errno;
        unlinkat(toDir, to, 0);
        return error;
    }
    if (errno == EEXIST) {
        return EEXIST;
    }
    // No hard links here (FAT, some network shares): hold the name with an empty file.
    Fd placeholder(openat(toDir, to, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600));
    struct stat st;
    if (!placeholder.Valid() || fstat(placeholder.Get(), &st) != 0) {
        return errno;
    }
    placeholder.Reset();
    return RenameOntoPlaceholder(fromDir, from, toDir, to, st, false);
}

int FolderRenameWithoutFlag(int fromDir, const char* from, int toDir, const char* to) {
    if (mkdirat(toDir, to, 0700) != 0) {
        return errno;
    }
    struct stat st;
    if (fstatat(toDir, to, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    return RenameOntoPlaceholder(fromDir, from, toDir, to, st, true);
}

}  // namespace

int RenameNoReplace(int fromDir, const char* from, int toDir, const char* to) {
    const int refused =
        fault_injection::PlannedError(fault_injection::Fault::NoReplaceFlagRefused, fromDir, from);
    if (refused == 0 && renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    const int error = refused != 0 ? refused : errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
        return error;
    }
    struct stat st;
    if (fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    return S_ISDIR(st.st_mode) ? FolderRenameWithoutFlag(fromDir, from, toDir, to)
                               : FileRenameWithoutFlag(fromDir, from, toDir, to);
}

}  // namespace platform::posix
