// The Windows shell: verbs through ShellExecuteW and the properties sheet of an item.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "platform/files/win32/win32_paths.h"
#include "platform/shell.h"

namespace platform {
namespace {

// ShellExecuteW reports success with a value greater than 32, a failure with one of 32 or
// less: mostly the system's error codes, the others (SE_ERR_*) given here the Windows error
// that says the same. No owner window, no parameters, no working folder.
int RunVerb(const wchar_t* verb, const std::string& target) {
    const std::wstring wide = win32::WidePath(target);
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, verb, wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) {
        return 0;
    }
    switch (result) {
        case 0:
            return ERROR_OUTOFMEMORY;
        case SE_ERR_SHARE:
            return ERROR_SHARING_VIOLATION;
        case SE_ERR_ASSOCINCOMPLETE:
        case SE_ERR_NOASSOC:
            return ERROR_NO_ASSOCIATION;
        case SE_ERR_DDETIMEOUT:
        case SE_ERR_DDEFAIL:
        case SE_ERR_DDEBUSY:
            return ERROR_DDE_FAIL;
        case SE_ERR_DLLNOTFOUND:
            return ERROR_DLL_NOT_FOUND;
        default:
            return static_cast<int>(result);
    }
}

}  // namespace

int ShellOpenFileError(const std::string& path) {
    return RunVerb(L"open", path);
}

bool ShellOpenFile(const std::string& path) {
    return ShellOpenFileError(path) == 0;
}

int ShellExploreFolderError(const std::string& path) {
    return RunVerb(L"explore", path);
}

bool ShellExploreFolder(const std::string& path) {
    return ShellExploreFolderError(path) == 0;
}

void ShellShowProperties(const std::string& path) {
    const std::wstring wide = win32::WidePath(path);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof(request);
    // Through the item's context menu, and without the shell's own error messages.
    request.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
    request.hwnd = nullptr;
    request.lpVerb = L"properties";
    request.lpFile = wide.c_str();
    request.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&request);
}

}  // namespace platform
