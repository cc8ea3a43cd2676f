/*
 * Looks up what stands at a path, following links first, and reports it as a kind, a file size or
 * an errno value.
 */
#include <errno.h>

#include "platform/files.h"
#include "platform/files/posix/posix_util.h"

namespace platform {
namespace {

// A dangling link still takes the name, so it counts as an existing file.
int Look(const std::string& native, struct stat& st) {
    if (native.empty()) {
        return ENOENT;
    }
    if (stat(native.c_str(), &st) == 0) {
        return 0;
    }
    // Saved before lstat can overwrite it. For a dangling link, `st` then describes the link
    // itself.
    const int error = errno;
    return lstat(native.c_str(), &st) == 0 ? 0 : error;
}

}  // namespace

long long PathKind(const std::string& path) {
    struct stat st;
    if (Look(posix::NativePath(path), st) != 0) {
        return kPathMissing;
    }
    return S_ISDIR(st.st_mode) ? kPathFolder : static_cast<long long>(st.st_size);
}

int PathKindError(const std::string& path) {
    struct stat st;
    return Look(posix::NativePath(path), st);
}

bool IsNoSuchItemError(int error) {
    // ENOTDIR means a parent in the path is no folder, so nothing can lie below it.
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG;
}

}  // namespace platform
