#include "platform/files/posix/file_copier.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <limits.h>

#include <string>

#include "platform/files/posix/copy_data.h"
#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/posix_util.h"

namespace platform::posix {
namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;

int WriteCopy(int in, const struct stat& source, Fd& out, unsigned options) {
    if (const int error = CopyFileData(in, source, out.Get())) {
        return error;
    }
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (futimens(out.Get(), times) != 0 || fchmod(out.Get(), source.st_mode & 0777) != 0) {
        return errno;
    }
    if (options & kCopyVerify) {
        struct stat written;
        struct stat now;
        if (fstat(out.Get(), &written) != 0 || fstat(in, &now) != 0) {
            return errno;
        }
        if (written.st_size != now.st_size) {
            return EIO;
        }
    }
    return out.Close();
}

// Removes `name` only while it still is the file we created.
void RemoveOurFile(int dir, const char* name, const struct stat& ours) {
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, ours)) {
        unlinkat(dir, name, 0);
    }
}

Fd CreateTemporary(int dir, std::string& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = TemporaryName("copy");
        Fd fd(openat(dir, name.c_str(), kCreateFlags, 0600));
        if (fd.Valid() || errno != EEXIST) {
            return fd;
        }
    }
    return Fd();
}

// What may stand at the target's place: nothing, or a file we are allowed to replace.
int CheckReplaceable(int targetDir, const char* targetName, const struct stat& source,
                     unsigned options) {
    struct stat target;
    if (fstatat(targetDir, targetName, &target, 0) != 0 &&
        fstatat(targetDir, targetName, &target, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (S_ISDIR(target.st_mode)) {
        return EISDIR;
    }
    if (SameFile(target, source)) {
        return EINVAL;
    }
    if (options & kCopyNeverReplace) {
        return EEXIST;
    }
    if (IsReadOnly(target) && !(options & kCopyReplaceReadOnly)) {
        return EACCES;
    }
    return 0;
}

// Writes aside, then puts the complete copy in place: over the target, or never over it.
int CopyAside(int in, const struct stat& source, int targetDir, const char* targetName,
              unsigned options) {
    std::string temporary;
    Fd out = CreateTemporary(targetDir, temporary);
    struct stat ours;
    if (!out.Valid() || fstat(out.Get(), &ours) != 0) {
        return errno;
    }
    int error = WriteCopy(in, source, out, options);
    if (error == 0) {
        if (options & kCopyNeverReplace) {
            error = RenameNoReplace(targetDir, temporary.c_str(), targetDir, targetName);
        } else if (renameat(targetDir, temporary.c_str(), targetDir, targetName) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        RemoveOurFile(targetDir, temporary.c_str(), ours);
    }
    return error;
}

}  // namespace

int CopyFileAt(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               unsigned options) {
    const int follow = (options & kCopyFollowSourceLink) ? 0 : O_NOFOLLOW;
    // Non-blocking so that a fifo in place of the file cannot hang the copy.
    Fd in(openat(sourceDir, sourceName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | follow));
    struct stat source;
    if (!in.Valid() || fstat(in.Get(), &source) != 0) {
        return errno;
    }
    if (!S_ISREG(source.st_mode)) {
        return S_ISDIR(source.st_mode) ? EISDIR : EINVAL;
    }
    if (const int error = fault_injection::PlannedError(fault_injection::Fault::Open, source)) {
        return error;
    }
    if (!(options & kCopyNeverReplace)) {
        // The common case of a new file: write it in place and take it back on failure.
        Fd out(openat(targetDir, targetName, kCreateFlags, 0600));
        if (out.Valid()) {
            struct stat ours;
            if (fstat(out.Get(), &ours) != 0) {
                return errno;
            }
            const int error = WriteCopy(in.Get(), source, out, options);
            if (error != 0) {
                RemoveOurFile(targetDir, targetName, ours);
            }
            return error;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    if (const int error = CheckReplaceable(targetDir, targetName, source, options)) {
        return error;
    }
    return CopyAside(in.Get(), source, targetDir, targetName, options);
}

int CopyLinkAt(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               unsigned options) {
    std::string destination(PATH_MAX, '\0');
    const ssize_t length = readlinkat(sourceDir, sourceName, destination.data(), PATH_MAX);
    if (length < 0) {
        return errno;
    }
    destination.resize(static_cast<size_t>(length));
    if (symlinkat(destination.c_str(), targetDir, targetName) == 0) {
        return 0;
    }
    if (errno != EEXIST || (options & kCopyNeverReplace)) {
        return errno;
    }
    struct stat source;
    struct stat target;
    if (fstatat(sourceDir, sourceName, &source, AT_SYMLINK_NOFOLLOW) != 0 ||
        fstatat(targetDir, targetName, &target, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    if (S_ISDIR(target.st_mode)) {
        return EISDIR;
    }
    if (SameFile(source, target)) {
        return EINVAL;
    }
    if (S_ISREG(target.st_mode) && IsReadOnly(target) && !(options & kCopyReplaceReadOnly)) {
        return EACCES;
    }
    const std::string temporary = TemporaryName("link");
    if (symlinkat(destination.c_str(), targetDir, temporary.c_str()) != 0) {
        return errno;
    }
    if (renameat(targetDir, temporary.c_str(), targetDir, targetName) != 0) {
        const int error = errno;
        unlinkat(targetDir, temporary.c_str(), 0);
        return error;
    }
    return 0;
}

}  // namespace platform::posix
