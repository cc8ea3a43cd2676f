// Tab and Shift+Tab in the layer's windows: the focus goes from control to control in the order
// they were made, as the program's windows were laid out, through the containers, wrapping
// around. The system's own dialog navigation follows the stacking instead, in which each control
// lies over those made before it.
#include <algorithm>
#include <vector>

#include "platform/win32/control_state.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/registry.h"
#include "platform/win32/top_window.h"

namespace platform::win32 {
namespace {

struct TabStop {
    HWND window;
    int made;
};

bool Reachable(HWND window, HWND top) {
    for (HWND w = window; w != nullptr && w != top; w = GetParent(w)) {
        if (!IsWindowVisible(w) || !IsWindowEnabled(w)) {
            return false;
        }
    }
    return true;
}

// When the tab stop was made: its own number, or that of the control it is part of.
int MadeOf(HWND window) {
    for (HWND w = window; w != nullptr && (GetWindowLongW(w, GWL_STYLE) & WS_CHILD);
         w = GetParent(w)) {
        if (const ControlState* state = StateOf(w); state && state->made > 0) {
            return state->made;
        }
    }
    return 0;
}

std::vector<TabStop> TabStopsOf(HWND top) {
    std::vector<TabStop> stops;
    EnumChildWindows(
        top,
        [](HWND child, LPARAM found) {
            auto& list = *reinterpret_cast<std::vector<TabStop>*>(found);
            if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0) {
                list.push_back(TabStop{child, MadeOf(child)});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&stops));
    std::erase_if(stops, [top](const TabStop& stop) { return !Reachable(stop.window, top); });
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TabStop& a, const TabStop& b) { return a.made < b.made; });
    return stops;
}

// The control that wants Tab for itself (a multi-line field) keeps it.
bool WantsTab(HWND focus, const MSG& message) {
    const LRESULT wanted =
        SendMessageW(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
    return (wanted & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
}

}  // namespace

bool MoveFocusWithTab(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) {
        return false;
    }
    TopWindow* top = TopWindowOf(message.hwnd);
    HWND focus = GetFocus();
    if (top == nullptr ||
        (focus != nullptr && focus != top->Handle() && WantsTab(focus, message))) {
        return false;
    }
    const std::vector<TabStop> stops = TabStopsOf(top->Handle());
    if (stops.empty()) {
        return true;
    }
    const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const auto current = std::find_if(stops.begin(), stops.end(), [focus](const TabStop& stop) {
        return stop.window == focus || IsChild(stop.window, focus);
    });
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t next = backwards ? count - 1 : 0;
    if (current != stops.end()) {
        const std::ptrdiff_t at = current - stops.begin();
        next = (at + (backwards ? count - 1 : 1)) % count;
    }
    SetFocus(stops[static_cast<std::size_t>(next)].window);
    return true;
}

}  // namespace platform::win32
