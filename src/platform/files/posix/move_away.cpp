// Live items out of the way of a restored copy: to the trash, or renamed beside themselves.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/files/numbered_name.h"
#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/posix_util.h"
#include "platform/restore_files.h"

namespace platform {
namespace {

// A folder's size and time change with what it holds: only its kind tells it is the same.
bool StillAsExpected(const EntryFacts& now, const EntryFacts& expected) {
    if (now.kind != expected.kind) {
        return false;
    }
    return now.kind == EntryKind::Folder ||
           (now.size == expected.size && now.modified == expected.modified);
}

int RenameAside(const std::string& native, const std::string& name, bool folder,
                std::string& given) {
    posix::Fd dir(open(posix::ParentOf(native).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        return errno;
    }
    const std::string from = posix::NameOf(native);
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const std::string candidate = NumberedName(name, folder, number);
        const int error =
            posix::RenameNoReplace(dir.Get(), from.c_str(), dir.Get(), candidate.c_str());
        if (error != EEXIST) {
            if (error == 0) {
                given = candidate;
            }
            return error;
        }
    }
    return EEXIST;
}

}  // namespace

MoveAwayResult MoveOutOfTheWay(const std::string& path, const EntryFacts& expected,
                               const std::string& setAsideName) {
    MoveAwayResult result;
    const std::string native = posix::NativePath(path);
    EntryFacts now;
    if (const int error = ItemFacts(native, now)) {
        result.error = error;
        return result;
    }
    if (!StillAsExpected(now, expected)) {
        result.error = ESTALE;
        return result;
    }
    struct stat st;
    if (lstat(native.c_str(), &st) == 0) {
        if (const int planned = fault_injection::PlannedError(fault_injection::Fault::Remove, st)) {
            result.error = planned;
            return result;
        }
    }
    if (TrashPathError(native) == 0) {
        result.fate = LiveFate::Recycled;
        return result;
    }
    // No trash on this volume (a memory file system, a share, a stick the trash refuses), or
    // the trash lost track of it: the item stays on its volume, under a name of its own.
    result.error =
        RenameAside(native, setAsideName, now.kind == EntryKind::Folder, result.setAsideAs);
    if (result.error == 0) {
        result.fate = LiveFate::SetAside;
    }
    return result;
}

bool VolumeHasRecycleBin(const std::string&) {
    return true;
}

FailureCause CauseOf(int error) {
    switch (error) {
        case ESTALE:
            return FailureCause::Changed;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FailureCause::DiskFull;
        case EBUSY:
        case ETXTBSY:
            return FailureCause::InUse;
        case EACCES:
        case EPERM:
        case EROFS:
            return FailureCause::Denied;
        case EEXIST:
        case ENOTEMPTY:
            return FailureCause::Exists;
        case ENOENT:
            return FailureCause::Missing;
        default:
            return FailureCause::Other;
    }
}

int FlushVolume(const std::string& folder) {
    posix::Fd dir(open(posix::NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        return errno;
    }
    return syncfs(dir.Get()) == 0 ? 0 : errno;
}

}  // namespace platform
