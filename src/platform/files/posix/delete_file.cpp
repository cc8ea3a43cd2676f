/*
 * Removes one entry that is not a folder and returns 0 or an errno value.
 */
#include <errno.h>

#include "platform/files.h"
#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/posix_util.h"

namespace platform {

int DeleteOneFileError(const std::string& path, bool clearAttributes) {
    using namespace posix;
    const std::string native = NativePath(path);
    // Taken with lstat, so a link is judged and removed as itself.
    struct stat st;
    if (native.empty() || lstat(native.c_str(), &st) != 0) {
        return native.empty() ? ENOENT : errno;
    }
    if (S_ISDIR(st.st_mode)) {
        return EISDIR;
    }
    // Limited to regular files because chmod follows links and would change the file behind one.
    if (S_ISREG(st.st_mode) && IsReadOnly(st)) {
        if (!clearAttributes) {
            return EACCES;
        }
        if (chmod(native.c_str(), st.st_mode | S_IWUSR) != 0) {
            return errno;
        }
    }
    if (const int error = fault_injection::PlannedError(fault_injection::Fault::Remove, st)) {
        return error;
    }
    return unlink(native.c_str()) == 0 ? 0 : errno;
}

}  // namespace platform
