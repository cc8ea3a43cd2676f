// The working directory and the shell's known folders on Windows.
#include <windows.h>
// The shell's headers need the types of windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/files.h"
#include "platform/files/known_folder_overrides.h"

namespace platform {
namespace {

QString WithBackslash(QString path) {
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\'))) {
        path += QLatin1Char('\\');
    }
    return path;
}

QString ShellFolder(REFKNOWNFOLDERID id) {
    PWSTR raw = nullptr;
    QString path;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &raw))) {
        path = QString::fromWCharArray(raw);
    }
    CoTaskMemFree(raw);
    return WithBackslash(path);
}

}  // namespace

QString WorkingDirectory() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
    return WithBackslash(QString::fromWCharArray(buffer, static_cast<int>(length)));
}

QString PathSeparator() {
    return QStringLiteral("\\");
}

QString KnownFolderPath(KnownFolder folder) {
    if (const auto overridden = KnownFolderOverride(folder)) {
        return *overridden;
    }
    switch (folder) {
        case KnownFolder::Documents:
            return ShellFolder(FOLDERID_Documents);
        case KnownFolder::Pictures:
            return ShellFolder(FOLDERID_Pictures);
        case KnownFolder::Videos:
            return ShellFolder(FOLDERID_Videos);
        case KnownFolder::Music:
            return ShellFolder(FOLDERID_Music);
        case KnownFolder::ProgramFiles:
            return ShellFolder(FOLDERID_ProgramFiles);
    }
    return {};
}

}  // namespace platform
