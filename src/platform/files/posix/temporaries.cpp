#include "platform/files/posix/temporaries.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include <cstring>
#include <vector>

#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/tree_ops.h"

namespace platform::posix {
namespace {

constexpr const char* kKinds[] = {".kv-copy-", ".kv-link-", ".kv-move-"};
constexpr size_t kHexDigits = 16;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The coarse clock is the one the file systems stamp changes with, so an entry made just
// after the start never looks older than it.
struct timespec CoarseNow() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

// Written before main and in a forked child before it does anything else; read afterwards.
struct timespec gProcessStart = CoarseNow();
[[maybe_unused]] const int gForkHook =
    pthread_atfork(nullptr, nullptr, [] { gProcessStart = CoarseNow(); });

bool ChangedBeforeStart(const struct stat& st) {
    const struct timespec& changed = st.st_ctim;
    return changed.tv_sec < gProcessStart.tv_sec ||
           (changed.tv_sec == gProcessStart.tv_sec && changed.tv_nsec < gProcessStart.tv_nsec);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool IsOurTemporary(const char* name) {
    if (name[0] != '.' || name[1] != 'k') {
        return false;
    }
    for (const char* kind : kKinds) {
        const size_t length = std::strlen(kind);
        if (std::strncmp(name, kind, length) != 0) {
            continue;
        }
        const char* digits = name + length;
        for (size_t i = 0; i < kHexDigits; ++i) {
            if (!IsHexDigit(digits[i])) {
                return false;
            }
        }
        return digits[kHexDigits] == '\0';
    }
    return false;
}

bool HoldAsInUse(int fd) {
    // A file system without locks cannot tell; the age test then has to do alone.
    return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool RemoveIfLeftover(int dir, const char* name) {
    struct stat st;
    if (!IsOurTemporary(name) || fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !ChangedBeforeStart(st)) {
        return false;
    }
    // A link lives for two calls only and cannot be locked; its age is enough.
    if (S_ISLNK(st.st_mode)) {
        return unlinkat(dir, name, 0) == 0;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        return false;
    }
    const int flags = S_ISDIR(st.st_mode)
                          ? kFolderFlags
                          : O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Fd fd(openat(dir, name, flags));
    struct stat opened;
    if (!fd.Valid() || fstat(fd.Get(), &opened) != 0 || !SameFile(opened, st) ||
        flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        return false;
    }
    if (S_ISREG(st.st_mode)) {
        return unlinkat(dir, name, 0) == 0;
    }
    WorkerPool pool(0);
    DeleteFolderContent(fd.Get(), {"*", kTreeEverything, &pool});
    fd.Reset();
    return unlinkat(dir, name, AT_REMOVEDIR) == 0;
}

void RemoveLeftovers(int dir) {
    std::vector<FolderEntry> entries;
    ListFolder(dir, entries);
    for (const FolderEntry& entry : entries) {
        if (IsOurTemporary(entry.name.c_str())) {
            RemoveIfLeftover(dir, entry.name.c_str());
        }
    }
}

int MakeTemporaryFolder(int dir, std::string& name, int& fd) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = TemporaryName("move");
        if (mkdirat(dir, name.c_str(), 0700) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errno;
        }
        Fd folder(openat(dir, name.c_str(), kFolderFlags));
        if (!folder.Valid()) {
            return errno;
        }
        if (HoldAsInUse(folder.Get())) {
            fd = folder.Release();
            return 0;
        }
    }
    return EEXIST;
}

}  // namespace platform::posix
