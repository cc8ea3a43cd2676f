/*
 * Describes an open folder by device, inode, mode and mount, and compares two such descriptions to
 * find where one volume ends and another begins. IsVolumeRoot applies both to a folder and its own
 * "..": at a mount point the two lie on different volumes.
 */
#include "platform/files/posix/folder_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace platform::posix {

int IdentifyFolder(int dir, FolderIdentity& identity) {
    struct statx st;
    if (statx(dir, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW,
              STATX_TYPE | STATX_MODE | STATX_INO | STATX_MNT_ID, &st) != 0) {
        return errno;
    }
    identity.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    identity.inode = st.stx_ino;
    identity.mode = st.stx_mode;
    identity.mountKnown = (st.stx_mask & STATX_MNT_ID) != 0;
    identity.mount = identity.mountKnown ? st.stx_mnt_id : 0;
    return 0;
}

bool SameVolume(const FolderIdentity& outer, const FolderIdentity& inner) {
    if (outer.device != inner.device) {
        return false;
    }
    // Equal devices settle it when either side lacks a mount number, since a mount of 0 then means
    // unknown and must not be compared.
    return !outer.mountKnown || !inner.mountKnown || outer.mount == inner.mount;
}

bool IsVolumeRoot(const std::string& path) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const int folder = open(path.c_str(), flags | O_NOFOLLOW);
    const int parent = open((path + "/..").c_str(), flags);
    FolderIdentity self;
    FolderIdentity above;
    // Whatever cannot be told apart counts as a root: it is then left alone.
    const bool known = folder >= 0 && parent >= 0 && IdentifyFolder(folder, self) == 0 &&
                       IdentifyFolder(parent, above) == 0;
    if (folder >= 0) {
        close(folder);
    }
    if (parent >= 0) {
        close(parent);
    }
    // In "/" the entry ".." leads back to "/" itself, so an equal device and inode mark the root
    // of the file system.
    return !known || !SameVolume(above, self) ||
           (self.device == above.device && self.inode == above.inode);
}

}  // namespace platform::posix
