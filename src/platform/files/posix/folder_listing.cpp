/*
 * Lists an open folder into name and type pairs without "." and "..", asking the file system for a
 * type only when the listing lacks it. The caller's descriptor stays open and keeps its read
 * position.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>

#include <cstring>

#include "platform/files/posix/posix_util.h"

namespace platform::posix {
namespace {

unsigned char TypeOf(int dir, const char* name) {
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return DT_UNKNOWN;
    }
    if (S_ISDIR(st.st_mode)) {
        return DT_DIR;
    }
    if (S_ISREG(st.st_mode)) {
        return DT_REG;
    }
    return S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
}

}  // namespace

int ListFolder(int dir, std::vector<FolderEntry>& entries) {
    // fdopendir takes the descriptor over, so give it one of its own.
    const int own = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = own >= 0 ? fdopendir(own) : nullptr;
    if (listing == nullptr) {
        const int error = errno;
        if (own >= 0) {
            close(own);
        }
        return error;
    }
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // cleared before each call, as TypeOf may have set it in between.
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        // Some file systems leave the type out of the listing.
        const unsigned char type = entry->d_type == DT_UNKNOWN ? TypeOf(dir, name) : entry->d_type;
        entries.push_back({name, type});
        errno = 0;
    }
    // Saved before closedir, which may change errno. Entries read before a failure stay in the
    // list.
    const int error = errno;
    closedir(listing);
    return error;
}

}  // namespace platform::posix
