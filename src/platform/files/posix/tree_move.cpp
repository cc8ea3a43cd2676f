#include "platform/files/posix/tree_move.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files/posix/folder_identity.h"

namespace platform::posix {

int MakeDurable(int folder, const OtherVolumes* volumes) {
    // One flush of the volume costs far less than one per file for many small files.
    if (syncfs(folder) != 0) {
        return errno;
    }
    if (volumes != nullptr) {
        for (const Fd& other : volumes->folders) {
            if (syncfs(other.Get()) != 0) {
                return errno;
            }
        }
    }
    return 0;
}

int RemoveMovedSource(const std::string& path, int sourceDir, const struct stat& sourceSt,
                      const CopiedFolder& copied, int copyParent, const char* copyName,
                      unsigned treeFlags, WorkerPool& pool) {
    struct stat named;
    if (lstat(path.c_str(), &named) != 0) {
        return errno;
    }
    if (S_ISLNK(named.st_mode)) {
        return unlink(path.c_str()) == 0 ? 0 : errno;
    }
    if (!SameFile(named, sourceSt)) {
        return EBUSY;  // another folder took the name meanwhile
    }
    if (IsVolumeRoot(path)) {
        return EBUSY;
    }
    // Opened again by its name: what stands at the copy's place now counts.
    Fd copy(openat(copyParent, copyName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!copy.Valid()) {
        return EBUSY;
    }
    const int error = DeleteCopiedContent(sourceDir, copied, copy.Get(), {"*", treeFlags, &pool});
    Fd parent(open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat now;
    const std::string name = NameOf(path);
    if (!parent.Valid() || fstatat(parent.Get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    if (!SameFile(now, sourceSt)) {
        return EBUSY;
    }
    if (unlinkat(parent.Get(), name.c_str(), AT_REMOVEDIR) != 0) {
        return error != 0 ? error : errno;
    }
    return 0;
}

}  // namespace platform::posix
