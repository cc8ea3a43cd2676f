// The Windows shell: verbs through ShellExecuteW and the properties sheet of an item.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "platform/files/win32/win32_paths.h"
#include "platform/shell.h"

namespace platform {
namespace {

// ShellExecuteW reports success with a value greater than 32. No owner window, no
// parameters, no working folder.
bool RunVerb(const wchar_t* verb, const std::string& target) {
    const std::wstring wide = win32::Wide(target);
    const HINSTANCE result =
        ShellExecuteW(nullptr, verb, wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

bool ShellOpenFile(const std::string& path) {
    return RunVerb(L"open", path);
}

bool ShellExploreFolder(const std::string& path) {
    return RunVerb(L"explore", path);
}

void ShellShowProperties(const std::string& path) {
    const std::wstring wide = win32::Wide(path);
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
