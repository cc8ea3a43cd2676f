#include <sys/stat.h>

#include "platform/files.h"

namespace platform {

bool CreateFolder(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() &&
           (folder.back() == ' ' || folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    return !folder.empty() && folder.find('\0') == std::string::npos &&
           mkdir(folder.c_str(), 0777) == 0;
}

}  // namespace platform
