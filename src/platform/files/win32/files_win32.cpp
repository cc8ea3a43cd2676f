#include <windows.h>

#include "platform/files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {

using win32::Wide;
using win32::WideWithoutTrailingSeparator;

long long PathKind(const QString& path) {
    if (path.isEmpty()) {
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

bool CopyOneFile(const QString& source, const QString& target) {
    // CopyFileW writes to the target in place; a read-only or hidden target makes it fail.
    return CopyFileW(Wide(source).c_str(), Wide(target).c_str(), FALSE) != 0;
}

bool DeleteOneFile(const QString& path, bool clearAttributes) {
    const std::wstring wide = Wide(path);
    if (clearAttributes) {
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    return DeleteFileW(wide.c_str()) != 0;
}

bool MovePath(const QString& source, const QString& target) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
    return MoveFileExW(WideWithoutTrailingSeparator(source).c_str(),
                       WideWithoutTrailingSeparator(target).c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

bool MovePathReplacing(const QString& sourceFile, const QString& targetFile) {
    return MoveFileExW(Wide(sourceFile).c_str(), Wide(targetFile).c_str(),
                       MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING) != 0;
}

bool CreateFolder(const QString& path) {
    QString folder = path;
    while (folder.endsWith(' ') || folder.endsWith('/') || folder.endsWith('\\')) {
        folder.chop(1);
    }
    return !folder.isEmpty() && CreateDirectoryW(Wide(folder).c_str(), nullptr) != 0;
}

}  // namespace platform
