#include "platform/win32/dialogs_owner.h"

namespace platform::win32 {
namespace {

// The program's own windows have a title bar; its tooltips and menus, also top-level windows
// of this thread, do not.
bool IsProgramWindow(HWND window) {
    DWORD process = 0;
    return GetWindowThreadProcessId(window, &process) == GetCurrentThreadId() &&
           IsWindowVisible(window) && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) != 0;
}

// Top-level windows from the top of the screen's order down.
template <typename Accept>
HWND FirstProgramWindow(Accept accept) {
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsProgramWindow(window) && accept(window)) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

HWND DialogOwner() {
    if (HWND active = GetActiveWindow()) {
        return active;
    }
    return FirstProgramWindow([](HWND) { return true; });
}

bool TopmostWindowShown() {
    return FirstProgramWindow([](HWND window) {
               return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
           }) != nullptr;
}

}  // namespace platform::win32
