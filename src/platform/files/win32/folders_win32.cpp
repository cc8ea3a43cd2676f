// The working directory and the shell's known folders on Windows.
#include <windows.h>
// The shell's headers need the types of windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/files.h"
#include "platform/files/known_folder_overrides.h"
#include "platform/files/win32/win32_text.h"

namespace platform {
namespace {

std::string WithBackslash(std::string path) {
    if (!path.empty() && path.back() != '\\') {
        path += '\\';
    }
    return path;
}

std::string ShellFolder(REFKNOWNFOLDERID id) {
    PWSTR raw = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &raw))) {
        path = win32::Narrow(raw);
    }
    CoTaskMemFree(raw);
    return WithBackslash(path);
}

}  // namespace

std::string WorkingDirectory() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
    return WithBackslash(win32::Narrow(std::wstring(buffer, length)));
}

std::string PathSeparator() {
    return "\\";
}

std::string KnownFolderPath(KnownFolder folder) {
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
