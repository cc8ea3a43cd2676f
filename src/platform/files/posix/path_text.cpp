// How Linux reads path texts: "/" between components, names compared byte for byte.
#include <stdlib.h>

#include <memory>

#include "platform/files.h"

namespace platform {

bool IsPathSeparator(char c) {
    return c == '/';
}

bool IsUsablePath(const std::string& path) {
    // Any other byte may be part of a name; a zero byte would end the path early.
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos;
}

std::string CanonicalPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return {};
    }
    const std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
    return resolved ? std::string(resolved.get()) : std::string();
}

bool SamePathText(const std::string& first, const std::string& second) {
    return first == second;
}

}  // namespace platform
