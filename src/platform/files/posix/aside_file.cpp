#include "platform/files/posix/aside_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>

namespace platform::posix {
namespace {

// How this process gives an unnamed file a name: linkat() on the descriptor needs a
// capability before Linux 6.10, the /proc link of the descriptor does not.
enum class Naming { ByDescriptor, ByProcLink, Impossible };
std::atomic<Naming> gNaming{Naming::ByDescriptor};

int LinkByProc(int fd, int dir, const char* name) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, path, dir, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

bool NoUnnamedFilesHere(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// Removes `name` only while it still is the file we wrote.
void RemoveOurs(int dir, const char* name, const struct stat& ours) {
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, ours)) {
        unlinkat(dir, name, 0);
    }
}

}  // namespace

AsideFile::~AsideFile() {
    if (Named()) {
        RemoveOurs(dir_, temporary_.c_str(), ours_);
    }
}

int AsideFile::Create(int dir, bool named, mode_t unnamedMode) {
    dir_ = dir;
    if (!named && gNaming.load(std::memory_order_relaxed) != Naming::Impossible) {
        fd_.Reset(openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, unnamedMode & 0777));
        if (fd_.Valid()) {
            return fstat(fd_.Get(), &ours_) == 0 ? 0 : errno;
        }
        if (!NoUnnamedFilesHere(errno)) {
            return errno;
        }
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = TemporaryName("copy");
        fd_.Reset(
            openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd_.Valid() && errno == EEXIST) {
            continue;
        }
        if (!fd_.Valid() || fstat(fd_.Get(), &ours_) != 0) {
            return errno;
        }
        temporary_ = name;
        if (HoldAsInUse(fd_.Get())) {
            mark_.Put(dir, name, fd_.Get());
            return 0;
        }
        // Someone took it for a leftover the moment it appeared: leave it to them.
        temporary_.clear();
    }
    return EEXIST;
}

int AsideFile::Complete() {
    return Named() ? fd_.Close() : 0;
}

int AsideFile::NameUnnamed(const char* name) {
    const Naming naming = gNaming.load(std::memory_order_relaxed);
    if (naming == Naming::ByDescriptor) {
        if (linkat(fd_.Get(), "", dir_, name, AT_EMPTY_PATH) == 0) {
            return 0;
        }
        if (errno != ENOENT && errno != EPERM) {
            return errno;
        }
    }
    if (naming != Naming::Impossible) {
        const int error = LinkByProc(fd_.Get(), dir_, name);
        if (error != ENOENT && error != EPERM) {
            if (error == 0 && naming == Naming::ByDescriptor) {
                gNaming = Naming::ByProcLink;
            }
            return error;
        }
    }
    // Neither way works although the folder is still there: no unnamed files from now on.
    struct stat folder;
    if (fstat(dir_, &folder) == 0 && folder.st_nlink > 0) {
        gNaming = Naming::Impossible;
        return kUnnamedUnusable;
    }
    return ENOENT;
}

int AsideFile::LinkAs(const char* name) {
    if (!Named()) {
        return NameUnnamed(name);
    }
    const int error = RenameNoReplace(dir_, temporary_.c_str(), dir_, name);
    if (error == 0) {
        temporary_.clear();
        mark_.Drop(dir_, name, fd_.Get(), ours_);
    }
    return error;
}

int AsideFile::ReplaceAs(const char* name) {
    if (!Named()) {
        // One rename replaces atomically, so the complete file first takes a name of its own.
        const std::string temporary = TemporaryName("copy");
        if (!HoldAsInUse(fd_.Get()) || fstat(fd_.Get(), &ours_) != 0) {
            return EBUSY;
        }
        // Marked before it has a name, so that a kill never leaves it unmarked.
        mark_.Put(dir_, temporary, fd_.Get());
        if (const int error = NameUnnamed(temporary.c_str())) {
            return error == kUnnamedUnusable ? EOPNOTSUPP : error;
        }
        temporary_ = temporary;
    }
    if (renameat(dir_, temporary_.c_str(), dir_, name) != 0) {
        return errno;
    }
    temporary_.clear();
    mark_.Drop(dir_, name, fd_.Get(), ours_);
    return 0;
}

}  // namespace platform::posix
