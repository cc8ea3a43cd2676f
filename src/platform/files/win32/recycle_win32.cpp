#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <vector>

#include "platform/files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {

bool TrashPath(const std::string& path) {
    const std::wstring wide = win32::WideWithoutTrailingSeparator(path);
    // The shell resolves a relative path against its own idea of the current folder.
    if (!win32::IsFullyQualified(wide)) {
        return false;
    }
    // A list of one entry ended by an empty one: the path and two zero characters.
    std::vector<wchar_t> from(wide.size() + 2, L'\0');
    wide.copy(from.data(), wide.size());

    SHFILEOPSTRUCTW request{};
    request.wFunc = FO_DELETE;
    request.pFrom = from.data();
    request.fFlags = FOF_ALLOWUNDO | FOF_NOERRORUI;  // 0x0440
    // A request the user cancelled in the shell's own dialog still reports 0.
    return SHFileOperationW(&request) == 0 && !request.fAnyOperationsAborted;
}

}  // namespace platform
