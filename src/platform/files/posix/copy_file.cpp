/*
 * Copies one file by path: the target's folder is opened first, then the copy is made by name
 * inside it, following a link given as the source.
 */
#include <errno.h>
#include <fcntl.h>

#include "platform/files.h"
#include "platform/files/posix/file_copier.h"
#include "platform/files/posix/posix_util.h"

namespace platform {

int CopyOneFileError(const std::string& source, const std::string& target) {
    using namespace posix;
    const std::string from = NativePath(source);
    const std::string to = NativePath(target);
    if (from.empty() || to.empty()) {
        return ENOENT;
    }
    Fd folder(open(ParentOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) {
        return errno;
    }
    // AT_FDCWD resolves a relative source against the working directory.
    return CopyFileAt(AT_FDCWD, from.c_str(), folder.Get(), NameOf(to).c_str(),
                      kCopyFollowSourceLink);
}

}  // namespace platform
