#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>

#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/posix_util.h"

namespace platform::posix {
namespace {

// Where neither the flag nor hard links exist (FAT, exFAT, some network shares): the name is
// checked free and the rename made while this program holds the target folder's lock, so that
// none of its own copies and moves (other threads, other runs) can take the name in between,
// and the final name appears only with the complete entry behind it. The lock binds only this
// program: another program that creates the same name between the check and the rename has
// its entry replaced (a file) or makes the rename fail (a folder that is not empty). That
// window is as short as two system calls; nothing better exists on these file systems.
int LockedRename(int fromDir, const char* from, int toDir, const char* to) {
    // An open file description of its own, so that other threads' locks exclude this one too.
    Fd folder(openat(toDir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) {
        return errno;
    }
    while (flock(folder.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            break;  // a file system without locks: the check alone
        }
    }
    struct stat existing;
    if (fstatat(toDir, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return EEXIST;
    }
    if (errno != ENOENT) {
        return errno;
    }
    return renameat(fromDir, from, toDir, to) == 0 ? 0 : errno;
}

// A hard link gives the name without replacing anything; only then does the old name go.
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
    return LockedRename(fromDir, from, toDir, to);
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
    return S_ISDIR(st.st_mode) ? LockedRename(fromDir, from, toDir, to)
                               : FileRenameWithoutFlag(fromDir, from, toDir, to);
}

}  // namespace platform::posix
