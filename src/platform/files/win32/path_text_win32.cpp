// How Windows reads path texts: "\" and "/" between components, names compared without case.
#include <windows.h>

#include <vector>

#include "platform/files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsUsablePath(const std::string& path) {
    return path.find('\0') == std::string::npos && win32::IsWtf8(path) &&
           win32::IsFullyQualified(win32::WidePath(path));
}

std::string CanonicalPath(const std::string& path) {
    if (path.empty() || !win32::IsWtf8(path)) {
        return {};
    }
    // Opening the item itself resolves links and junctions as the system does.
    const HANDLE item = CreateFileW(win32::WideWithoutTrailingSeparator(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (item == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    DWORD length = GetFinalPathNameByHandleW(item, buffer.data(), static_cast<DWORD>(buffer.size()),
                                             FILE_NAME_NORMALIZED);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(item, buffer.data(), static_cast<DWORD>(buffer.size()),
                                           FILE_NAME_NORMALIZED);
    }
    CloseHandle(item);
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    std::wstring resolved(buffer.data(), length);
    // "\\?\C:\..." and "\\?\UNC\server\..." back to the forms the program knows.
    if (resolved.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        resolved = L"\\\\" + resolved.substr(8);
    } else if (resolved.rfind(L"\\\\?\\", 0) == 0) {
        resolved = resolved.substr(4);
    }
    return win32::Narrow(resolved);
}

bool SamePathText(const std::string& first, const std::string& second) {
    const std::wstring a = win32::WidePath(first);
    const std::wstring b = win32::WidePath(second);
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace platform
