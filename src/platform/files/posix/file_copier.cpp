#include "platform/files/posix/file_copier.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <string>

#include "platform/files/posix/aside_file.h"
#include "platform/files/posix/copy_data.h"
#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/placed_names.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/temporaries.h"

namespace platform::posix {
namespace {

// In a folder this copy has just made, only another item of the same copy or a program writing
// there meanwhile can have taken the name: neither is replaced.
constexpr unsigned kNoReplacing = kCopyNeverReplace | kCopyIntoNewFolder;

// From this size on, the target is looked at before the copy is written.
constexpr off_t kLookFirstBytes = 1 << 20;

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What may stand at the target's place: nothing, or a file we are allowed to replace.
int CheckReplaceable(int targetDir, const char* targetName, const struct stat& source,
                     unsigned options) {
    // What a link at the target's place points to counts, or the link itself when dangling.
    struct stat target;
    if (fstatat(targetDir, targetName, &target, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    struct stat linked;
    if (S_ISLNK(target.st_mode) && fstatat(targetDir, targetName, &linked, 0) == 0) {
        target = linked;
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

// The data, permissions and times; then, where `check` asks, whether the source stayed as it
// was meanwhile. `permissionsSet`: the file was made with the source's permissions already.
int WriteCopy(int in, const struct stat& source, int out, unsigned options, bool check,
              bool permissionsSet, bool& unchanged) {
    if (const int error = CopyFileData(in, source, out)) {
        return error;
    }
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (futimens(out, times) != 0 || (!permissionsSet && !PermissionsKept(out, source))) {
        return errno;
    }
    if ((options & kCopyDurable) && fdatasync(out) != 0) {
        return errno;
    }
    if (!check) {
        return 0;
    }
    struct stat now;
    struct stat written;
    if (fstat(in, &now) != 0 || fstat(out, &written) != 0) {
        return errno;
    }
    unchanged = Fingerprint::Of(source).Matches(now) && written.st_size == source.st_size;
    return (options & kCopyVerify) && !unchanged ? EBUSY : 0;
}

// Puts the complete copy in place: over the target, or never over it.
int PutInPlace(AsideFile& copy, int targetDir, const char* targetName, const struct stat& source,
               unsigned options) {
    const int error = copy.LinkAs(targetName);
    if (error != EEXIST || (options & kNoReplacing)) {
        return error;
    }
    // Something took the name meanwhile, or stood there already: replace it only if allowed.
    if (const int refused = CheckReplaceable(targetDir, targetName, source, options)) {
        return refused;
    }
    return copy.ReplaceAs(targetName);
}

int CopyAside(int in, const struct stat& source, int targetDir, const char* targetName,
              unsigned options, bool named, bool check, bool& unchanged, PlacedNames* names) {
    AsideFile copy;
    // An unnamed copy is made with the source's permissions at once, which mostly saves
    // setting them afterwards (a twentieth of a walk's time over many small files).
    const int permissions = static_cast<int>(source.st_mode & 0777);
    if (const int error = copy.Create(targetDir, named, static_cast<mode_t>(permissions))) {
        return error;
    }
    const bool permissionsSet = copy.UnnamedPermissions() == permissions;
    if (const int error =
            WriteCopy(in, source, copy.Get(), options, check, permissionsSet, unchanged)) {
        return error;
    }
    if (const int error = copy.Complete()) {
        return error;
    }
    const auto put = [&] { return PutInPlace(copy, targetDir, targetName, source, options); };
    return names != nullptr ? names->Place(targetDir, targetName, put) : put();
}

}  // namespace

bool PermissionsKept(int out, const struct stat& source) {
    return fchmod(out, source.st_mode & 0777) == 0 || errno == ENOSYS || errno == EOPNOTSUPP ||
           errno == EPERM;
}

Fingerprint Fingerprint::Of(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_nlink, st.st_mtim, st.st_ctim};
}

bool Fingerprint::Matches(const struct stat& st) const {
    return valid && st.st_dev == device && st.st_ino == inode && st.st_size == size &&
           SameTime(st.st_mtim, modified) && (names > 1 || SameTime(st.st_ctim, changed));
}

int CopyFileAt(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               unsigned options, Fingerprint* copied, PlacedNames* names) {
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
    using fault_injection::Fault;
    if (const int error = fault_injection::PlannedError(Fault::Open, source)) {
        return error;
    }
    // In a folder this copy has just made, only a concurrent writer can be in the way; and a
    // small file costs less to copy aside than one more look at a name that is mostly free (a
    // tenth of a walk's time over many small files). The check then comes when the name is
    // found taken; a large file is not copied for a target that refuses it.
    if (!(options & kCopyIntoNewFolder) && source.st_size >= kLookFirstBytes) {
        if (const int error = CheckReplaceable(targetDir, targetName, source, options)) {
            return error;
        }
    }
    const bool named = fault_injection::PlannedError(Fault::NoUnnamedFiles, source) != 0;
    const bool check = copied != nullptr || (options & kCopyVerify);
    bool unchanged = false;
    int error =
        CopyAside(in.Get(), source, targetDir, targetName, options, named, check, unchanged, names);
    if (error == AsideFile::kUnnamedUnusable && lseek(in.Get(), 0, SEEK_SET) == 0) {
        error = CopyAside(in.Get(), source, targetDir, targetName, options, true, check, unchanged,
                          names);
    }
    if (error == 0 && copied != nullptr && unchanged) {
        *copied = Fingerprint::Of(source);
    }
    return error;
}

namespace {

// Puts the link in place: a new one needs no temporary, since one call makes it whole.
int PlaceLink(const std::string& destination, const struct stat& source, int targetDir,
              const char* targetName, unsigned options) {
    if (symlinkat(destination.c_str(), targetDir, targetName) == 0) {
        return 0;
    }
    if (errno != EEXIST || (options & kNoReplacing)) {
        return errno;
    }
    struct stat target;
    if (fstatat(targetDir, targetName, &target, AT_SYMLINK_NOFOLLOW) != 0) {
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
    // A link cannot carry the mark, so its mark file comes first and goes last.
    const std::string temporary = TemporaryName("link");
    TemporaryMark mark;
    mark.Put(targetDir, temporary, -1);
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

}  // namespace

int CopyLinkAt(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               unsigned options, Fingerprint* copied, PlacedNames* names) {
    struct stat source;
    if (fstatat(sourceDir, sourceName, &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    std::string destination(PATH_MAX, '\0');
    const ssize_t length = readlinkat(sourceDir, sourceName, destination.data(), PATH_MAX);
    if (length < 0) {
        return errno;
    }
    destination.resize(static_cast<size_t>(length));
    struct stat after;
    const bool unchanged = fstatat(sourceDir, sourceName, &after, AT_SYMLINK_NOFOLLOW) == 0 &&
                           Fingerprint::Of(source).Matches(after);
    if ((options & kCopyVerify) && !unchanged) {
        return EBUSY;
    }
    const auto place = [&] {
        return PlaceLink(destination, source, targetDir, targetName, options);
    };
    if (const int error = names != nullptr ? names->Place(targetDir, targetName, place) : place()) {
        return error;
    }
    if (copied != nullptr && unchanged) {
        *copied = Fingerprint::Of(source);
    }
    return 0;
}

}  // namespace platform::posix
