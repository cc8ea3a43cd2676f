// How Windows reads path texts: "\" and "/" between components, names compared without case.
#include <vector>

#include "platform/files.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"
#include "platform/files/wtf8.h"

namespace platform {

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// The order of the checks matters: a zero character would cut the path short in system calls that
// take zero-ended text, and only valid WTF-8 is widened.
bool IsUsablePath(const std::string& path) {
    return path.find('\0') == std::string::npos && wtf8::IsWtf8(path) &&
           win32::IsFullyQualified(win32::WidePath(path));
}

// An empty result stands for every failure. The item is opened with no access rights, enough to
// ask for its name, and with backup semantics, without which a folder cannot be opened.
std::string CanonicalPath(const std::string& path) {
    if (path.empty() || !wtf8::IsWtf8(path)) {
        return {};
    }
    // Opening the item itself resolves links and junctions as the system does.
    const win32::UniqueHandle item(
        CreateFileW(win32::ExtendedPath(path).c_str(), 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!item.Valid()) {
        return {};
    }
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    DWORD length = GetFinalPathNameByHandleW(
        item.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    // A short buffer yields the needed size with the ending zero, a success the length without it:
    // 300 characters give 301 against 261, the buffer grows to 302, and the second call gives 300.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(item.Get(), buffer.data(),
                                           static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    }
    // Zero is a failure; a length still too large means the path grew between the calls.
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    return win32::Utf8(
        win32::WithoutTrailingSeparator(win32::PlainPath(std::wstring(buffer.data(), length))));
}

bool SamePathText(const std::string& first, const std::string& second) {
    const std::wstring a = win32::WidePath(first);
    const std::wstring b = win32::WidePath(second);
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace platform
