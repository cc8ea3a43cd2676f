/*
 * Turns the outcome of a step into the bool its caller returns, so that check and log fit in one
 * return statement; success writes no log line.
 */
#include "fileops/failure_log.h"

namespace vireo {

bool Succeeded(int error, platform::LogArea area, const char* operation, const std::string& path,
               const std::string& target) {
    if (error != 0) {
        platform::LogFailure(area, operation, path, target, error);
    }
    return error == 0;
}

bool Refused(const char* reason, platform::LogArea area, const char* operation,
             const std::string& path, const std::string& target) {
    platform::LogRefusal(area, operation, path, target, reason);
    return false;
}

}  // namespace vireo
