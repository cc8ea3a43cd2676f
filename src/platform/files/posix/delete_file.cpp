#include "platform/files.h"
#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/posix_util.h"

namespace platform {

bool DeleteOneFile(const std::string& path, bool clearAttributes) {
    using namespace posix;
    const std::string native = NativePath(path);
    struct stat st;
    if (native.empty() || lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return false;
    }
    if (S_ISREG(st.st_mode) && IsReadOnly(st)) {
        if (!clearAttributes || chmod(native.c_str(), st.st_mode | S_IWUSR) != 0) {
            return false;
        }
    }
    return fault_injection::PlannedError(fault_injection::Fault::Remove, st) == 0 &&
           unlink(native.c_str()) == 0;
}

}  // namespace platform
