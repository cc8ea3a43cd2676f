/*
 * Compares the device numbers of two paths; stat follows links, so a link counts by its target,
 * and a failed lookup gives false.
 */
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/files/posix/posix_util.h"

namespace platform {

bool SameFileSystem(const std::string& first, const std::string& second) {
    const std::string a = posix::NativePath(first);
    const std::string b = posix::NativePath(second);
    struct stat sa;
    struct stat sb;
    return !a.empty() && !b.empty() && stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev;
}

}  // namespace platform
