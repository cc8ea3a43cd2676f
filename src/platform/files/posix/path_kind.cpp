#include "platform/files.h"
#include "platform/files/posix/posix_util.h"

namespace platform {

long long PathKind(const std::string& path) {
    const std::string native = posix::NativePath(path);
    struct stat st;
    if (native.empty()) {
        return kPathMissing;
    }
    // A dangling link still takes the name, so it counts as an existing file.
    if (stat(native.c_str(), &st) != 0 && lstat(native.c_str(), &st) != 0) {
        return kPathMissing;
    }
    return S_ISDIR(st.st_mode) ? kPathFolder : static_cast<long long>(st.st_size);
}

}  // namespace platform
