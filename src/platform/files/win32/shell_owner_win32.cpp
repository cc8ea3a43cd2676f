/*
 * Walks the top-level windows from front to back, considering only this process's visible ones
 * with a caption.
 */
#include "platform/files/win32/shell_owner_win32.h"

namespace platform::win32 {

HWND ShellRequestOwner() {
    HWND inFront = nullptr;
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // WS_CAPTION is two bits, so both are compared: a window with only a border has one of
        // them.
        if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
            (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) {
            continue;
        }
        if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) {
            return window;
        }
        if (inFront == nullptr) {
            inFront = window;
        }
    }
    return inFront;
}

}  // namespace platform::win32
