#include <gio/gio.h>

#include "platform/files.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/trash_check.h"

namespace platform {

bool TrashPath(const std::string& path) {
    // A relative path would depend on the working directory, which nothing here controls.
    if (path.empty() || path.front() != '/') {
        return false;
    }
    const std::string native = posix::NativePath(path);
    struct stat item;
    if (native.empty() || native == "/" || lstat(native.c_str(), &item) != 0) {
        return false;
    }
    GFile* file = g_file_new_for_path(native.c_str());
    GError* error = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &error);
    g_clear_error(&error);
    g_object_unref(file);
    // g_file_trash never deletes instead; still, success counts only once the item is seen
    // in a trash folder with its record.
    return trashed && posix::IsInTrash(native, item);
}

}  // namespace platform
