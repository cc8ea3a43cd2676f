// Paths as the wide-character Windows calls take them.
#pragma once

#include <algorithm>
#include <string>

#include "platform/files/win32/win32_text.h"

namespace platform::win32 {

// Backslashes only, trailing separators and (for folder names) trailing spaces kept as given.
inline std::wstring WidePath(const std::string& path) {
    std::wstring wide = Wide(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

// Without trailing separators, except for a drive root such as "C:\".
inline std::wstring WideWithoutTrailingSeparator(const std::string& path) {
    std::wstring wide = WidePath(path);
    while (wide.size() > 1 && wide.back() == L'\\' && !(wide.size() == 3 && wide[1] == L':')) {
        wide.pop_back();
    }
    return wide;
}

// Fully qualified: "X:\..." or a "\\server\share\..." path.
inline bool IsFullyQualified(const std::wstring& path) {
    return (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') ||
           (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\');
}

}  // namespace platform::win32
