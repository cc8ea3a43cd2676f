#include "platform/files/posix/temporaries.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/files/posix/tree_ops.h"

namespace platform::posix {
namespace {

constexpr std::string_view kPrefix = ".kv-";
constexpr std::string_view kKinds[] = {"copy-", "link-", "move-"};
constexpr std::string_view kMarkKind = "mark-";
constexpr size_t kHexDigits = 16;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr char kMarkHeading[] = "Korvel Vireo temporary\n";
// A mark file holds one heading, one name and one path: anything longer is not one.
constexpr size_t kLongestMark = 8192;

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

// True when `rest` is one of the entry kinds followed by the digits and nothing else.
bool IsKindAndDigits(std::string_view rest) {
    for (const std::string_view kind : kKinds) {
        if (rest.size() == kind.size() + kHexDigits && rest.starts_with(kind)) {
            for (const char c : rest.substr(kind.size())) {
                if (!IsHexDigit(c)) {
                    return false;
                }
            }
            return true;
        }
    }
    return false;
}

// ".kv-copy-<digits>" -> ".kv-mark-copy-<digits>".
std::string MarkFileName(std::string_view entry) {
    return std::string(kPrefix) + std::string(kMarkKind) +
           std::string(entry.substr(kPrefix.size()));
}

// The entry a mark file names by its own name, or "" when it is no mark file's name.
std::string EntryOfMarkFile(std::string_view mark) {
    const std::string_view markPrefix = ".kv-mark-";
    if (!mark.starts_with(markPrefix) || !IsKindAndDigits(mark.substr(markPrefix.size()))) {
        return {};
    }
    return std::string(kPrefix) + std::string(mark.substr(markPrefix.size()));
}

std::string AttributeValue(const std::string& name, ino_t inode) {
    return name + '\n' + std::to_string(inode);
}

// The absolute path of the open folder `dir`, "" when the system does not tell.
std::string FolderPath(int dir) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
    std::string path(4096, '\0');
    const ssize_t length = readlink(link, path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size() || path[0] != '/') {
        return {};
    }
    path.resize(static_cast<size_t>(length));
    return path;
}

std::string MarkRecord(const std::string& entry, const std::string& folder) {
    return kMarkHeading + entry + '\n' + folder + '\n';
}

bool AttributeMatches(int fd, const std::string& name, const struct stat& st) {
    const std::string expected = AttributeValue(name, st.st_ino);
    std::string value(expected.size() + 1, '\0');
    const ssize_t length = fgetxattr(fd, kMarkAttribute, value.data(), value.size());
    return length == static_cast<ssize_t>(expected.size()) &&
           value.compare(0, expected.size(), expected) == 0;
}

// The mark file of the entry `name` of `dir` (whose path is `folder`), open and locked in
// `mark` when it is one of ours that nobody holds and that was made before this process
// started.
bool MarkFileMatches(int dir, const std::string& name, const std::string& folder, Fd& mark) {
    if (folder.empty()) {
        return false;
    }
    mark.Reset(openat(dir, MarkFileName(name).c_str(), kFileFlags));
    struct stat st;
    if (!mark.Valid() || fstat(mark.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > static_cast<off_t>(kLongestMark) || !ChangedBeforeStart(st) ||
        flock(mark.Get(), LOCK_EX | LOCK_NB) != 0) {
        mark.Reset();
        return false;
    }
    const std::string expected = MarkRecord(name, folder);
    std::string content(expected.size() + 1, '\0');
    const ssize_t length = pread(mark.Get(), content.data(), content.size(), 0);
    if (length != static_cast<ssize_t>(expected.size()) ||
        content.compare(0, expected.size(), expected) != 0) {
        mark.Reset();
        return false;
    }
    return true;
}

// Removes the entry `name` of `dir`, described by `st` and, unless it is a link, open as `fd`.
bool RemoveEntry(int dir, const char* name, const struct stat& st, Fd& fd) {
    if (S_ISDIR(st.st_mode)) {
        WorkerPool pool(0);
        DeleteFolderContent(fd.Get(), {"*", kTreeEverything, &pool});
        fd.Reset();
        return unlinkat(dir, name, AT_REMOVEDIR) == 0;
    }
    return unlinkat(dir, name, 0) == 0;
}

bool RemoveIfLeftoverIn(int dir, const char* name, const std::string& folder) {
    struct stat st;
    if (!HasTemporaryName(name) || !EntryOfMarkFile(name).empty() ||
        fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !ChangedBeforeStart(st)) {
        return false;
    }
    Fd fd;
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        fd.Reset(openat(dir, name, S_ISDIR(st.st_mode) ? kFolderFlags : kFileFlags));
        struct stat opened;
        if (!fd.Valid() || fstat(fd.Get(), &opened) != 0 || !SameFile(opened, st) ||
            flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            return false;
        }
    } else if (!S_ISLNK(st.st_mode)) {
        return false;
    }
    Fd mark;
    const bool ours = (fd.Valid() && AttributeMatches(fd.Get(), name, st)) ||
                      MarkFileMatches(dir, name, folder, mark);
    if (!ours || !RemoveEntry(dir, name, st, fd)) {
        return false;
    }
    if (mark.Valid()) {
        unlinkat(dir, MarkFileName(name).c_str(), 0);
    }
    return true;
}

// A mark file of ours whose entry is gone (killed after making the mark, or after removing the
// entry) goes too.
void RemoveIfStaleMark(int dir, const char* markName, const std::string& folder) {
    const std::string entry = EntryOfMarkFile(markName);
    struct stat st;
    if (entry.empty() || fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ||
        errno != ENOENT) {
        return;
    }
    Fd mark;
    if (MarkFileMatches(dir, entry, folder, mark)) {
        unlinkat(dir, markName, 0);
    }
}

}  // namespace

bool HasTemporaryName(const char* name) {
    const std::string_view text(name);
    if (!text.starts_with(kPrefix)) {
        return false;
    }
    const std::string_view rest = text.substr(kPrefix.size());
    return IsKindAndDigits(rest) ||
           (rest.starts_with(kMarkKind) && IsKindAndDigits(rest.substr(kMarkKind.size())));
}

bool HoldAsInUse(int fd) {
    // A file system without locks cannot tell; the age test then has to do alone.
    return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

TemporaryMark::~TemporaryMark() {
    RemoveFile();
}

int TemporaryMark::Put(int dir, const std::string& name, int fd) {
    dir_ = dir;
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0) {
        const std::string value = AttributeValue(name, st.st_ino);
        if (fsetxattr(fd, kMarkAttribute, value.data(), value.size(), XATTR_CREATE) == 0) {
            onEntry_ = true;
            return 0;
        }
    }
    // No attribute here: a mark file beside the entry, kept open and locked so that it reads
    // as in use for as long as the entry is.
    const std::string folder = FolderPath(dir);
    if (folder.empty()) {
        return ENOENT;
    }
    const std::string markName = MarkFileName(name);
    Fd mark(
        openat(dir, markName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!mark.Valid()) {
        return errno;
    }
    markName_ = markName;
    markFd_ = std::move(mark);
    HoldAsInUse(markFd_.Get());
    const std::string record = MarkRecord(name, folder);
    if (write(markFd_.Get(), record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
        const int error = errno != 0 ? errno : EIO;
        RemoveFile();
        return error;
    }
    return 0;
}

void TemporaryMark::Drop(int dir, const char* finalName, int fd, const struct stat& entry) {
    if (onEntry_) {
        Fd opened;
        struct stat st;
        if (fd < 0) {
            opened.Reset(openat(dir, finalName, kFileFlags));
            fd = opened.Valid() && fstat(opened.Get(), &st) == 0 && SameFile(st, entry)
                     ? opened.Get()
                     : -1;
        }
        if (fd >= 0) {
            fremovexattr(fd, kMarkAttribute);
        }
        onEntry_ = false;
    }
    RemoveFile();
}

void TemporaryMark::RemoveFile() {
    if (!markName_.empty()) {
        unlinkat(dir_, markName_.c_str(), 0);
        markName_.clear();
    }
    markFd_.Reset();
}

bool RemoveIfLeftover(int dir, const char* name) {
    return RemoveIfLeftoverIn(dir, name, FolderPath(dir));
}

void RemoveLeftovers(int dir) {
    std::vector<FolderEntry> entries;
    ListFolder(dir, entries);
    std::string folder;
    bool folderKnown = false;
    for (const FolderEntry& entry : entries) {
        if (!HasTemporaryName(entry.name.c_str())) {
            continue;
        }
        // Only needed where a temporary name is met, which is seldom.
        if (!folderKnown) {
            folder = FolderPath(dir);
            folderKnown = true;
        }
        if (EntryOfMarkFile(entry.name).empty()) {
            RemoveIfLeftoverIn(dir, entry.name.c_str(), folder);
        }
    }
    for (const FolderEntry& entry : entries) {
        if (folderKnown && !EntryOfMarkFile(entry.name).empty()) {
            RemoveIfStaleMark(dir, entry.name.c_str(), folder);
        }
    }
}

TemporaryFolder::~TemporaryFolder() {
    if (!name_.empty()) {
        Remove();
    }
}

int TemporaryFolder::Make(int dir) {
    dir_ = dir;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = TemporaryName("move");
        // Marked by a mark file, made first, whose lock says the folder is in use: the folder
        // itself stays free for the lock that the renames into it take (rename_noreplace.cpp).
        if (mark_.Put(dir, name, -1) == EEXIST) {
            continue;
        }
        if (mkdirat(dir, name.c_str(), 0700) != 0) {
            const int error = errno;
            mark_.Drop(dir, name.c_str(), -1, ours_);
            if (error == EEXIST) {
                continue;
            }
            return error;
        }
        fd_.Reset(openat(dir, name.c_str(), kFolderFlags));
        if (!fd_.Valid() || fstat(fd_.Get(), &ours_) != 0) {
            const int error = errno;
            unlinkat(dir, name.c_str(), AT_REMOVEDIR);
            return error;
        }
        name_ = name;
        return 0;
    }
    return EEXIST;
}

int TemporaryFolder::PlaceAs(const char* name) {
    std::vector<FolderEntry> built;
    if (const int error = ListFolder(fd_.Get(), built)) {
        return error;
    }
    if (const int error = RenameNoReplace(dir_, name_.c_str(), dir_, name)) {
        return error;
    }
    name_.clear();
    mark_.Drop(dir_, name, fd_.Get(), ours_);
    // Some drivers lose what a folder holds when they rename it (fusefat): what the name shows
    // now must be what was built, or the move must not go on.
    Fd placed(openat(dir_, name, kFolderFlags));
    std::vector<FolderEntry> shown;
    if (!placed.Valid() || ListFolder(placed.Get(), shown) != 0 || shown.size() != built.size()) {
        placed.Reset();
        unlinkat(dir_, name, AT_REMOVEDIR);  // only when it was left empty
        return EIO;
    }
    return 0;
}

void TemporaryFolder::Remove() {
    // Only while the name still holds the folder we made: someone may have replaced it.
    struct stat st;
    if (fstatat(dir_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, ours_)) {
        WorkerPool pool(0);
        DeleteFolderContent(fd_.Get(), {"*", kTreeEverything, &pool});
        fd_.Reset();
        unlinkat(dir_, name_.c_str(), AT_REMOVEDIR);
    }
    name_.clear();
}

}  // namespace platform::posix
