#include <windows.h>

#include "platform/files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {

using win32::WidePath;
using win32::WideWithoutTrailingSeparator;

long long PathKind(const std::string& path) {
    if (path.empty()) {
        return kPathMissing;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WideWithoutTrailingSeparator(path).c_str(), GetFileExInfoStandard,
                              &data)) {
        return kPathMissing;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return kPathFolder;
    }
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool CopyOneFile(const std::string& source, const std::string& target) {
    // CopyFileW writes to the target in place; a read-only or hidden target makes it fail.
    return CopyFileW(WidePath(source).c_str(), WidePath(target).c_str(), FALSE) != 0;
}

bool DeleteOneFile(const std::string& path, bool clearAttributes) {
    const std::wstring wide = WidePath(path);
    if (clearAttributes) {
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    return DeleteFileW(wide.c_str()) != 0;
}

bool MovePath(const std::string& source, const std::string& target) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
    return MoveFileExW(WideWithoutTrailingSeparator(source).c_str(),
                       WideWithoutTrailingSeparator(target).c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

bool MovePathReplacing(const std::string& sourceFile, const std::string& targetFile) {
    return MoveFileExW(WidePath(sourceFile).c_str(), WidePath(targetFile).c_str(),
                       MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING) != 0;
}

bool CreateFolder(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() &&
           (folder.back() == ' ' || folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    return !folder.empty() && CreateDirectoryW(WidePath(folder).c_str(), nullptr) != 0;
}

}  // namespace platform
