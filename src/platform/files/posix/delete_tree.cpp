/*
 * Deletes the matching content of a folder, then the folder itself if nothing stays inside. The
 * path is checked first, then opened, and the walk works from that descriptor.
 */
#include <errno.h>
#include <fcntl.h>

#include "platform/files.h"
#include "platform/files/posix/folder_identity.h"
#include "platform/files/posix/tree_ops.h"

namespace platform {

int DeleteTreeError(const std::string& folder, const std::string& pattern, unsigned flags) {
    using namespace posix;
    const std::string path = NativePath(folder);
    struct stat st;
    if (path.empty() || lstat(path.c_str(), &st) != 0) {
        return path.empty() ? ENOENT : errno;
    }
    // A link named as the folder goes as a link; what it points to is not ours to delete.
    if (S_ISLNK(st.st_mode)) {
        return unlink(path.c_str()) == 0 ? 0 : errno;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ENOTDIR;
    }
    if (IsVolumeRoot(path)) {
        return EBUSY;
    }
    Fd dir(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened;
    if (!dir.Valid() || fstat(dir.Get(), &opened) != 0) {
        return errno;
    }
    // The path may have come to name another folder between lstat and open; then nothing is
    // deleted.
    if (!SameFile(opened, st)) {
        return EBUSY;
    }
    WorkerPool pool(TreeHelperCount());
    const int error = DeleteFolderContent(dir.Get(), {pattern, flags, &pool});
    dir.Reset();
    // rmdir decides the result: a file the pattern spared makes it fail with ENOTEMPTY, returned
    // unless the walk met an error first.
    if (rmdir(path.c_str()) != 0) {
        return error != 0 ? error : errno;
    }
    return 0;
}

}  // namespace platform
