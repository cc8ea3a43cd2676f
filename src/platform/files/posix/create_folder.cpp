#include <errno.h>
#include <sys/stat.h>

#include "platform/files.h"

namespace platform {

int CreateFolderError(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() &&
           (folder.back() == ' ' || folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    if (folder.empty()) {
        return ENOENT;
    }
    // A zero byte would cut the name short and create another folder.
    if (folder.find('\0') != std::string::npos) {
        return EINVAL;
    }
    return mkdir(folder.c_str(), 0777) == 0 ? 0 : errno;
}

}  // namespace platform
