/*
 * Reads window text and rectangles through system calls, and waits for a condition while pumping
 * the toolkit's messages on the calling thread.
 */
#include "win32/support/win_toolkit.h"

#include "platform/toolkit.h"

namespace win_toolkit {

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT ClientAreaOf(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    return area;
}

RECT PlaceOf(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    // The RECT is converted as two points, from the screen to the parent.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&frame), 2);
    return frame;
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    while (!done()) {
        if (GetTickCount64() >= deadline) {
            return false;
        }
        // Sleeps at most 10 ms, so `done` is checked again even when no message arrives.
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        platform::ProcessPendingToolkitEvents();
    }
    return true;
}

}  // namespace win_toolkit
