// The Windows shell: verbs through ShellExecute, the properties sheet and the small folder icon.
#include <windows.h>

#include <shellapi.h>

#include <QImage>

#include "platform/qt/address_opener.h"
#include "platform/qt/registry.h"
#include "platform/shell.h"

namespace platform {
namespace {

const wchar_t* Wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// ShellExecuteW reports success with a value greater than 32.
bool RunVerb(const wchar_t* verb, const QString& target) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, verb, Wide(target), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

bool ShellOpenFile(const QString& path) {
    return RunVerb(L"open", path);
}

bool ShellExploreFolder(const QString& path) {
    return RunVerb(L"explore", path);
}

void ShellShowProperties(const QString& path) {
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof(request);
    // Through the item's context menu, and without the shell's own error messages.
    request.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
    request.lpVerb = L"properties";
    request.lpFile = Wide(path);
    request.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&request);
}

bool OpenAddress(const QString& target) {
    if (const auto& opener = detail::AddressOpenerForTests()) {
        return opener(target);
    }
    // The default verb starts a program itself and hands an address to its handler; the links
    // report their own failure, so the shell's error dialog stays away.
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof(request);
    request.fMask = SEE_MASK_FLAG_NO_UI;
    request.lpFile = Wide(target);
    request.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&request) != FALSE;
}

ImageHandle FolderSmallIcon(const QString& path) {
    SHFILEINFOW info{};
    if (SHGetFileInfoW(Wide(path), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON) == 0 ||
        info.hIcon == nullptr) {
        return 0;
    }
    const QImage image = QImage::fromHICON(info.hIcon);
    DestroyIcon(info.hIcon);
    return image.isNull() ? 0 : detail::RegisterImage(image);
}

}  // namespace platform
