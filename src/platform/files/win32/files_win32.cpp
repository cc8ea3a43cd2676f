// Single items on Windows: kind and size, copy, delete, new folder, volume of a path.
#include <vector>

#include "platform/files.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {
namespace {

// The volume that holds `path`, as its root ("C:\", "\\server\share\", a mounted folder).
std::wstring VolumeOf(const std::wstring& path) {
    // The root can be longer than the path by its closing backslash, plus the terminator: "C:" has
    // 2 characters, "C:\" needs 4.
    std::vector<wchar_t> root(path.size() + 2, L'\0');
    if (!GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
        return {};
    }
    std::wstring volume = root.data();
    // GetVolumeInformationW accepts a root only with its closing backslash.
    if (!volume.empty() && volume.back() != L'\\') {
        volume += L'\\';
    }
    return volume;
}

}  // namespace

long long PathKind(const std::string& path) {
    // A link, dangling or not, takes the name: it counts as what it is itself.
    WIN32_FILE_ATTRIBUTE_DATA data;
    const std::wstring wide = win32::ExtendedPath(path);
    // Whatever stops the attributes from being read, a denied access included, counts as missing
    // here; PathKindError tells the reasons apart.
    if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
        return kPathMissing;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return kPathFolder;
    }
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

int PathKindError(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    const std::wstring wide = win32::ExtendedPath(path);
    if (wide.empty()) {
        // GetLastError would be stale here, as no system call on the item was made. Both codes
        // satisfy IsNoSuchItemError.
        return path.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME;
    }
    return GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) ? 0 : GetLastError();
}

// True for malformed or overlong names too, as no item can be found under them. A denied access or
// a sharing conflict gives false: the item may well exist.
bool IsNoSuchItemError(int error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME ||
           error == ERROR_FILENAME_EXCED_RANGE;
}

int CopyOneFileError(const std::string& source, const std::string& target) {
    const std::wstring from = win32::ExtendedPath(source);
    const std::wstring to = win32::ExtendedPath(target);
    if (from.empty() || to.empty()) {
        return ERROR_INVALID_NAME;
    }
    return static_cast<int>(win32::CopyFileAside(from, to, 0));
}

int DeleteOneFileError(const std::string& path, bool clearAttributes) {
    const std::wstring wide = win32::ExtendedPath(path);
    const DWORD attributes = win32::AttributesOf(wide);
    // The attributes of an empty path are read but never used, as this test comes before any use
    // of them.
    if (wide.empty() || attributes == INVALID_FILE_ATTRIBUTES) {
        return ERROR_FILE_NOT_FOUND;
    }
    // What DeleteFileW itself answers for a folder.
    if (win32::IsFolder(attributes)) {
        return ERROR_ACCESS_DENIED;
    }
    return static_cast<int>(win32::DeleteFileClearing(wide, attributes, clearAttributes));
}

int CreateFolderError(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() &&
           (folder.back() == ' ' || folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    const std::wstring wide = folder.empty() ? std::wstring() : win32::ExtendedPath(folder);
    if (wide.empty()) {
        return folder.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME;
    }
    // Creates the last level only: a missing parent is an error, and so is a name already taken,
    // even by a folder.
    return CreateDirectoryW(wide.c_str(), nullptr) ? 0 : GetLastError();
}

bool SameFileSystem(const std::string& first, const std::string& second) {
    const std::wstring a = win32::ExtendedPath(first);
    const std::wstring b = win32::ExtendedPath(second);
    // Both items must exist, since GetVolumePathNameW can name a volume for a path that does not.
    if (win32::AttributesOf(a) == INVALID_FILE_ATTRIBUTES ||
        win32::AttributesOf(b) == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const std::wstring rootA = VolumeOf(a);
    const std::wstring rootB = VolumeOf(b);
    if (rootA.empty() || rootB.empty()) {
        return false;
    }
    if (CompareStringOrdinal(rootA.c_str(), -1, rootB.c_str(), -1, TRUE) == CSTR_EQUAL) {
        return true;
    }
    // One volume can be reached by more than one root (a second drive letter for it).
    DWORD serialA = 0;
    DWORD serialB = 0;
    // The serials count only when both queries succeed; otherwise two untouched zeros would
    // compare as equal.
    return GetVolumeInformationW(rootA.c_str(), nullptr, 0, &serialA, nullptr, nullptr, nullptr,
                                 0) &&
           GetVolumeInformationW(rootB.c_str(), nullptr, 0, &serialB, nullptr, nullptr, nullptr,
                                 0) &&
           serialA == serialB;
}

}  // namespace platform
