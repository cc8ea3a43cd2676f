// The Windows shell: verbs through ShellExecute, the properties sheet and the small folder icon.
#include <windows.h>

#include <shellapi.h>

#include <QImage>

#include "platform/files/win32/win32_paths.h"
#include "platform/qt/address_opener.h"
#include "platform/qt/registry.h"
#include "platform/shell.h"

namespace platform {
namespace {

// ShellExecuteW reports success with a value greater than 32.
bool RunVerb(const wchar_t* verb, const std::string& target) {
    const std::wstring wide = win32::WidePath(target);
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
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof(request);
    // Through the item's context menu, and without the shell's own error messages.
    request.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
    request.lpVerb = L"properties";
    const std::wstring file = win32::WidePath(path);
    request.lpFile = file.c_str();
    request.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&request);
}

bool OpenAddress(const std::string& target) {
    if (const auto& opener = detail::AddressOpenerForTests()) {
        return opener(target);
    }
    // The default verb starts a program itself and hands an address to its handler; the links
    // report their own failure, so the shell's error dialog stays away.
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof(request);
    request.fMask = SEE_MASK_FLAG_NO_UI;
    const std::wstring address = win32::Wide(target);
    request.lpFile = address.c_str();
    request.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&request) != FALSE;
}

ImageHandle FolderSmallIcon(const std::string& path) {
    SHFILEINFOW info{};
    if (SHGetFileInfoW(win32::WidePath(path).c_str(), 0, &info, sizeof(info),
                       SHGFI_ICON | SHGFI_SMALLICON) == 0 ||
        info.hIcon == nullptr) {
        return 0;
    }
    const QImage image = QImage::fromHICON(info.hIcon);
    DestroyIcon(info.hIcon);
    return image.isNull() ? 0 : detail::RegisterImage(image);
}

}  // namespace platform
