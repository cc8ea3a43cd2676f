// Paths as the wide-character Windows calls take them.
#pragma once

#include <QDir>
#include <QString>
#include <string>

namespace platform::win32 {

// Backslashes only, trailing separators and (for folder names) trailing spaces kept as given.
inline std::wstring Wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// Without trailing separators, except for a drive root such as "C:\".
inline std::wstring WideWithoutTrailingSeparator(const QString& path) {
    std::wstring wide = Wide(path);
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
