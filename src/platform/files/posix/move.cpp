/*
 * Moves an item by renaming it, and turns to copying and deleting when the rename reports EXDEV,
 * that is, another volume. Both public calls end in Move, and the replacing one first asks whether
 * the target may be given up. Results are 0 or an errno value.
 */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>

#include "platform/files.h"
#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/move_across.h"
#include "platform/files/posix/posix_util.h"

namespace platform {
namespace posix {

int RenameForMove(const std::string& from, const struct stat& st, const std::string& to,
                  bool replace) {
    using fault_injection::Fault;
    // Planning EXDEV here sends a move down the copying path even on a single volume.
    if (const int planned = fault_injection::PlannedError(Fault::CrossDevice, st)) {
        return planned;
    }
    if (!replace) {
        return RenameNoReplace(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
    }
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A target that cannot be examined, mostly because there is none, is no refusal: the rename then
// reports any real error. A link is judged as itself, since rename() replaces the link and not the
// file it points to.
int ReplaceRefusal(const struct stat& source, const std::string& to) {
    struct stat target;
    if (lstat(to.c_str(), &target) != 0) {
        return 0;
    }
    // rename() would take the same file as done and leave both names in place.
    if (S_ISDIR(target.st_mode)) {
        return EISDIR;
    }
    if (SameFile(source, target)) {
        return EINVAL;
    }
    // rename() needs write access to the folder, not to the file, so it would replace a read-only
    // target without complaint.
    if (S_ISREG(target.st_mode) && IsReadOnly(target)) {
        return EACCES;
    }
    return 0;
}

}  // namespace posix

namespace {

int Move(const std::string& source, const std::string& target, bool replace) {
    const std::string from = posix::NativePath(source);
    const std::string to = posix::NativePath(target);
    struct stat st;
    if (from.empty() || to.empty()) {
        return ENOENT;
    }
    if (lstat(from.c_str(), &st) != 0) {
        return errno;
    }
    const int error = posix::RenameForMove(from, st, to, replace);
    return error == EXDEV ? posix::MoveAcrossVolumes(from, st, to, replace) : error;
}

}  // namespace

int MovePathError(const std::string& source, const std::string& target) {
    return Move(source, target, false);
}

int MovePathReplacingError(const std::string& sourceFile, const std::string& targetFile) {
    const std::string from = posix::NativePath(sourceFile);
    const std::string to = posix::NativePath(targetFile);
    struct stat source;
    if (from.empty()) {
        return ENOENT;
    }
    if (lstat(from.c_str(), &source) != 0) {
        return errno;
    }
    // Folders are never replaced; for them this is the plain move.
    if (S_ISDIR(source.st_mode)) {
        return MovePathError(sourceFile, targetFile);
    }
    // An empty target passes this check, because lstat fails on it, and is then turned away by
    // Move with ENOENT.
    if (const int refused = posix::ReplaceRefusal(source, to)) {
        return refused;
    }
    return Move(sourceFile, targetFile, true);
}

}  // namespace platform
