// The recycle bin through the shell's own file operation, one item per request.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <memory>
#include <new>

#include "platform/files.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {

bool TrashPath(const std::string& path) {
    const std::wstring wide = win32::WithoutTrailingSeparator(win32::Wide(path));
    // The shell resolves a relative path against its own idea of the current folder, and a
    // drive's whole content is never handed to it.
    if (!win32::IsFullyQualified(wide) || wide.starts_with(L"\\\\?\\") ||
        win32::AttributesOf(wide) == INVALID_FILE_ATTRIBUTES || win32::IsVolumeRoot(wide)) {
        return false;
    }
    // A list of one entry ended by an empty one: the path and two zero characters, in a
    // zero-filled buffer that lives for the call only.
    const std::unique_ptr<wchar_t[]> from(new (std::nothrow) wchar_t[wide.size() + 2]());
    if (!from) {
        return false;
    }
    wide.copy(from.get(), wide.size());

    SHFILEOPSTRUCTW request{};
    request.hwnd = nullptr;
    request.wFunc = FO_DELETE;
    request.pFrom = from.get();
    request.pTo = nullptr;
    request.fFlags = FOF_ALLOWUNDO | FOF_NOERRORUI;  // 0x0440
    // A request the user cancelled in the shell's own confirmation still reports 0.
    return SHFileOperationW(&request) == 0 && !request.fAnyOperationsAborted;
}

}  // namespace platform
