// The recycle bin through the shell's own file operation, one item per request.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <memory>
#include <new>
#include <vector>

#include "platform/files.h"
#include "platform/files/win32/com_apartment_win32.h"
#include "platform/files/win32/held_folders_win32.h"
#include "platform/files/win32/shell_owner_win32.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {

namespace {

// SHFileOperationW answers with codes of its own (DE_*, from before Win32) where the system's
// error codes mean something else; each is given the Windows error that says what happened.
DWORD WindowsErrorOfShellResult(int result) {
    switch (result) {
        case 0x71:  // DE_SAMEFILE
        case 0x72:  // DE_MANYSRC1DEST
        case 0x73:  // DE_DIFFDIR
        case 0x74:  // DE_ROOTDIR
        case 0x76:  // DE_DESTSUBTREE
        case 0x7A:  // DE_MANYDEST
        case 0x7C:  // DE_INVALIDFILES
        case 0x7D:  // DE_DESTSAMETREE
        case 0x7E:  // DE_FLDDESTISFILE
        case 0x80:  // DE_FILEDESTISFLD
            return ERROR_INVALID_PARAMETER;
        case 0x75:  // DE_OPCANCELLED
            return ERROR_CANCELLED;
        case 0x78:  // DE_ACCESSDENIEDSRC
        case 0x86:  // DE_SRC_IS_CDROM
        case 0x87:  // DE_SRC_IS_DVD
        case 0x88:  // DE_SRC_IS_CDRECORD
            return ERROR_ACCESS_DENIED;
        case 0x79:  // DE_PATHTOODEEP
        case 0x81:  // DE_FILENAMETOOLONG
        case 0xB7:  // DE_ERROR_MAX
            return ERROR_FILENAME_EXCED_RANGE;
        case 0x82:     // DE_DEST_IS_CDROM
        case 0x83:     // DE_DEST_IS_DVD
        case 0x84:     // DE_DEST_IS_CDRECORD
        case 0x85:     // DE_FILE_TOO_LARGE
        case 0x402:    // an unknown error
        case 0x10000:  // ERRORONDEST
            return ERROR_GEN_FAILURE;
        default:
            return static_cast<DWORD>(result);
    }
}

// True when a volume is mounted on a folder anywhere below `folder`: mounted folders are
// reparse points (Wine shows a Unix mount point as one too), never entered here.
bool HoldsMountPoint(const std::wstring& folder) {
    std::vector<win32::FolderEntry> entries;
    if (!win32::ListFolder(folder, entries)) {
        return true;  // what cannot be seen may hold one
    }
    for (const win32::FolderEntry& entry : entries) {
        if (!win32::IsFolder(entry.attributes)) {
            continue;
        }
        const std::wstring path = win32::Join(folder, entry.name);
        if (win32::IsLink(entry.attributes) ? win32::IsVolumeRoot(path) : HoldsMountPoint(path)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int TrashPathError(const std::string& path) {
    const std::wstring wide = win32::WithoutTrailingSeparator(win32::WidePath(path));
    // The shell resolves a relative path against its own idea of the current folder, and a
    // drive's whole content is never handed to it.
    if (!win32::IsFullyQualified(wide) || wide.starts_with(L"\\\\?\\")) {
        return ERROR_INVALID_NAME;
    }
    const DWORD attributes = win32::AttributesOf(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (win32::IsVolumeRoot(wide)) {
        return ERROR_ACCESS_DENIED;
    }
    // A volume mounted inside would go to the recycle bin with the folder, and emptying the bin
    // would erase it: such a folder stays, as a tree delete never enters a mounted volume.
    if (win32::IsFolder(attributes) && !win32::IsLink(attributes) &&
        HoldsMountPoint(win32::ExtendedPath(wide))) {
        return ERROR_NOT_SAME_DEVICE;
    }
    // A folder the program itself holds (a list showing it) would make the shell say it is in
    // use.
    win32::LetGoOfFolder(wide);
    // A list of one entry ended by an empty one: the path and two zero characters, in a
    // zero-filled buffer that lives for the call only.
    const std::unique_ptr<wchar_t[]> from(new (std::nothrow) wchar_t[wide.size() + 2]());
    if (!from) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    wide.copy(from.get(), wide.size());

    // The shell's file operation needs COM on the calling thread.
    const win32::ComApartment com;
    SHFILEOPSTRUCTW request{};
    request.hwnd = win32::ShellRequestOwner();
    request.wFunc = FO_DELETE;
    request.pFrom = from.get();
    request.pTo = nullptr;
    request.fFlags = FOF_ALLOWUNDO | FOF_NOERRORUI;  // 0x0440
    const int result = SHFileOperationW(&request);
    if (result != 0) {
        return static_cast<int>(WindowsErrorOfShellResult(result));
    }
    // A request the user cancelled in the shell's own confirmation still reports 0.
    return request.fAnyOperationsAborted ? ERROR_CANCELLED : 0;
}

}  // namespace platform
