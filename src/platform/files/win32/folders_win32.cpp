// The working directory and the shell's known folders on Windows.
#include <windows.h>
// The shell's headers need the types of windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/files.h"
#include "platform/files/known_folder_overrides.h"
#include "platform/files/win32/win32_paths.h"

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
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &raw)) && raw != nullptr) {
        path = win32::Utf8(raw);
    }
    // Freed whether or not the call succeeded, as the shell requires; a null pointer is allowed.
    // After a failure the path is still empty, and WithBackslash keeps it so rather than turning
    // it into "\".
    CoTaskMemFree(raw);
    return WithBackslash(path);
}

}  // namespace

std::string WorkingDirectory() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
    // The first call counts the terminating null, the second does not when it succeeds: "C:\Work"
    // gives 8, then 7. If the directory became longer in between, the second call returns the
    // larger size it needs, which is not below `needed`, and the result is empty, as it is when
    // both calls return 0.
    buffer.resize(length < needed ? length : 0);
    return WithBackslash(win32::Utf8(buffer));
}

std::string PathSeparator() {
    return "\\";
}

std::string KnownFolderPath(KnownFolder folder) {
    if (const auto overridden = KnownFolderOverride(folder)) {
        // An override is returned as it stands, with no backslash added here.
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
