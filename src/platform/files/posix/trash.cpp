#include <errno.h>
#include <gio/gio.h>

#include "platform/files.h"
#include "platform/files/posix/gio_errors.h"
#include "platform/files/posix/mount_points.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/trash_check.h"

namespace platform {

int TrashPathError(const std::string& path) {
    // A relative path would depend on the working directory, which nothing here controls.
    if (path.empty() || path.front() != '/') {
        return EINVAL;
    }
    const std::string native = posix::NativePath(path);
    if (native.empty()) {
        return EINVAL;
    }
    if (native == "/") {
        return EBUSY;
    }
    struct stat item;
    if (lstat(native.c_str(), &item) != 0) {
        return errno;
    }
    // A volume mounted inside would go into the trash with the folder, and emptying the trash
    // would erase it: such a folder stays, as a tree delete leaves it.
    if (S_ISDIR(item.st_mode) && posix::HoldsMountPoint(native)) {
        return EXDEV;
    }
    GFile* file = g_file_new_for_path(native.c_str());
    GError* error = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &error);
    const int failure = trashed ? 0 : (error != nullptr ? posix::ErrnoFromGError(error) : EIO);
    g_clear_error(&error);
    g_object_unref(file);
    if (failure != 0) {
        return failure;
    }
    // g_file_trash never deletes instead; still, success counts only once the item is seen
    // in a trash folder with its record. When it is not, the trash lost track of it.
    return posix::IsInTrash(native, item) ? 0 : EIO;
}

}  // namespace platform
