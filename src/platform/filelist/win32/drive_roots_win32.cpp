/*
 * Lists the drive roots, sorts them by kind and reads volume labels. The kind is found first and
 * decides whether the volume is asked at all, and both the listing and the label reading silence
 * the system's error boxes beforehand.
 */
#include "platform/filelist/win32/drive_roots_win32.h"

#include <windows.h>

#include <vector>

#include "platform/filelist.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::filelist::win32 {
void KeepDriveErrorsQuiet() {
    // A static local is initialised once even when threads race here, and the flags already set
    // are kept.
    static const bool once = [] {
        SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        return true;
    }();
    (void)once;
}

DriveKind DriveKindOf(const std::string& root) {
    switch (GetDriveTypeW(platform::win32::WidePath(root).c_str())) {
        case DRIVE_FIXED:
            return DriveKind::Fixed;
        case DRIVE_REMOVABLE:
            return DriveKind::Removable;
        case DRIVE_REMOTE:
            return DriveKind::Network;
        case DRIVE_CDROM:
            return DriveKind::Optical;
        case DRIVE_RAMDISK:
            return DriveKind::Memory;
        default:
            return DriveKind::Unknown;
    }
}

std::string FixedDriveLabel(const std::string& root) {
    const DriveKind kind = DriveKindOf(root);
    if (kind != DriveKind::Fixed && kind != DriveKind::Memory) {
        return {};
    }
    KeepDriveErrorsQuiet();
    wchar_t label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(platform::win32::WidePath(root).c_str(), label, MAX_PATH + 1,
                               nullptr, nullptr, nullptr, nullptr, 0)) {
        return {};
    }
    return platform::win32::Utf8(label);
}

}  // namespace platform::filelist::win32

namespace platform {

std::vector<std::string> DriveRoots() {
    filelist::win32::KeepDriveErrorsQuiet();
    // "C:\", "D:\"... one after the other, each ended by a zero, the list by a second one.
    const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    // The extra element keeps the buffer non-empty and zero-ended even when the size query fails
    // with 0.
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    const DWORD length = GetLogicalDriveStringsW(needed, buffer.data());
    std::vector<std::string> roots;
    // A length above the size asked for means the list grew between the two calls and was not
    // written.
    if (length == 0 || length > needed) {
        return roots;
    }
    // Each step skips a root and its zero, four characters for "C:\"; the empty string at the end
    // stops the loop.
    for (const wchar_t* root = buffer.data(); *root != L'\0'; root += wcslen(root) + 1) {
        roots.push_back(win32::Utf8(root));
    }
    return roots;
}

}  // namespace platform
