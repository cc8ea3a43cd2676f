#include "platform/files/win32/win32_paths.h"

#include <algorithm>
#include <vector>

#include "platform/files/wtf8.h"

namespace platform::win32 {
namespace {

constexpr std::wstring_view kExtendedPrefix = L"\\\\?\\";
constexpr std::wstring_view kExtendedUnc = L"\\\\?\\UNC\\";

bool IsDriveRoot(std::wstring_view path) {
    return path.size() == 3 && path[1] == L':' && path[2] == L'\\';
}

}  // namespace

std::wstring WideText(std::string_view text) {
    return wtf8::ToWide(text);
}

std::wstring WidePath(std::string_view path) {
    std::wstring wide = wtf8::ToWide(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

std::string Utf8(std::wstring_view wide) {
    return wtf8::FromWide(wide);
}

std::wstring WithoutTrailingSeparator(std::wstring path) {
    while (path.size() > 1 && path.back() == L'\\' && !IsDriveRoot(path) &&
           !(path.size() == kExtendedPrefix.size() + 3 && path.starts_with(kExtendedPrefix) &&
             IsDriveRoot(std::wstring_view(path).substr(kExtendedPrefix.size())))) {
        path.pop_back();
    }
    return path;
}

bool IsFullyQualified(std::wstring_view path) {
    return (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') ||
           (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\');
}

std::wstring ExtendedPath(std::string_view path) {
    return ExtendedPath(WidePath(path));
}

std::wstring ExtendedPath(std::wstring path) {
    if (path.empty()) {
        return path;
    }
    if (path.starts_with(kExtendedPrefix)) {
        return WithoutTrailingSeparator(std::move(path));
    }
    // "C:" alone would be the working folder of that drive, and "C:name" a name inside it: a
    // bare drive is taken as its root, and a path relative to a drive's working folder, which
    // nothing here controls, names nothing.
    if (path.size() >= 2 && path[1] == L':' && (path.size() == 2 || path[2] != L'\\')) {
        if (path.size() > 2) {
            return {};
        }
        path += L'\\';
    }
    path = WithoutTrailingSeparator(std::move(path));
    // The system's own normalisation: "." and ".." steps, doubled separators, a relative path
    // against the working directory. It is plain text work, without MAX_PATH's limit.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return path;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return path;
    }
    full.resize(length);
    full = WithoutTrailingSeparator(std::move(full));
    if (full.starts_with(L"\\\\.\\") || full.starts_with(kExtendedPrefix)) {
        return full;
    }
    if (full.starts_with(L"\\\\")) {
        return std::wstring(kExtendedUnc) + full.substr(2);
    }
    return std::wstring(kExtendedPrefix) + full;
}

std::wstring PlainPath(std::wstring_view path) {
    if (path.starts_with(kExtendedUnc)) {
        return L"\\\\" + std::wstring(path.substr(kExtendedUnc.size()));
    }
    return std::wstring(path.starts_with(kExtendedPrefix) ? path.substr(kExtendedPrefix.size())
                                                          : path);
}

std::wstring Join(const std::wstring& folder, std::wstring_view child) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\') {
        path += L'\\';
    }
    path += child;
    return path;
}

std::wstring ParentOf(const std::wstring& path) {
    const std::wstring trimmed = WithoutTrailingSeparator(path);
    const std::size_t cut = trimmed.find_last_of(L'\\');
    if (cut == std::wstring::npos) {
        return {};
    }
    return WithoutTrailingSeparator(trimmed.substr(0, cut + 1));
}

bool IsVolumeRoot(const std::wstring& path) {
    const std::wstring trimmed = WithoutTrailingSeparator(path);
    std::vector<wchar_t> volume(trimmed.size() + 2, L'\0');
    if (!GetVolumePathNameW(trimmed.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) {
        // Unknown to the system: never treat it as something that may be emptied.
        return true;
    }
    const std::wstring root = WithoutTrailingSeparator(volume.data());
    const auto same = [](std::wstring_view a, std::wstring_view b) {
        return a.size() == b.size() &&
               CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                    static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
    };
    if (same(root, trimmed)) {
        return true;
    }
    // GetVolumePathNameW may answer in the other form ("C:\" for "\\?\C:\").
    return same(WithoutTrailingSeparator(PlainPath(root)),
                WithoutTrailingSeparator(PlainPath(trimmed)));
}

}  // namespace platform::win32
