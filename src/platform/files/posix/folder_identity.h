// Which volume a folder belongs to: the device alone misses a bind mount of the same file
// system, so the mount is compared as well where the kernel reports it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace platform::posix {

struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    std::uint64_t mount = 0;
    bool mountKnown = false;
};

// Describes the open folder `dir`. Returns 0 or an errno value.
int IdentifyFolder(int dir, FolderIdentity& identity);

// True when `inner` lies on the same mounted volume as `outer`.
bool SameVolume(const FolderIdentity& outer, const FolderIdentity& inner);

// The root of the file system or of a mounted volume at `path`: its content is never deleted.
bool IsVolumeRoot(const std::string& path);

}  // namespace platform::posix
