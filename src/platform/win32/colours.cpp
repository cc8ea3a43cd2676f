/*
 * Decides the text colour, background colour and brush a control is drawn with. Both entry points
 * search upwards from the control for the nearest state with a background, so a colour set on a
 * panel reaches the controls in it without being copied to them. Text colour is not inherited: it
 * comes from the control's own state.
 */
#include "platform/win32/colours.h"

#include "platform/win32/control_state.h"
#include "platform/win32/layer.h"

namespace platform::win32 {
namespace {

// The nearest window from `window` up that has a background of the program's.
ControlState* BackgroundOwner(HWND window) {
    // The style test ends the walk at the first window that is no child, so a background is never
    // taken from a top-level window.
    for (HWND w = window; w != nullptr && (GetWindowLongW(w, GWL_STYLE) & WS_CHILD);
         w = GetParent(w)) {
        if (ControlState* state = StateOf(w); state && state->background) {
            return state;
        }
    }
    return nullptr;
}

}  // namespace

bool AnswerControlColour(HWND control, UINT message, HDC dc, LRESULT& result) {
    const ControlState* state = StateOf(control);
    ControlState* owner = BackgroundOwner(control);
    const bool ownText = state != nullptr && (state->shownTextColour || state->textColour);
    if (owner == nullptr && !ownText) {
        return false;
    }
    const Rgb* text = nullptr;
    if (state != nullptr) {
        text = state->shownTextColour ? &*state->shownTextColour
                                      : (state->textColour ? &*state->textColour : nullptr);
    }
    SetTextColor(dc, text != nullptr ? ColourRef(*text) : GetSysColor(COLOR_WINDOWTEXT));
    // Without a colour of the program's, the system's own background for that kind of control.
    const int systemColour = message == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE;
    // Either brush stays with its holder, the state or the system, so the receiver must not delete
    // it.
    HBRUSH brush = owner != nullptr ? owner->backgroundBrush.get() : GetSysColorBrush(systemColour);
    SetBkColor(dc, owner != nullptr ? ColourRef(*owner->background) : GetSysColor(systemColour));
    result = reinterpret_cast<LRESULT>(brush);
    return true;
}

HBRUSH BackgroundBrushOf(HWND window) {
    const ControlState* owner = BackgroundOwner(window);
    return owner != nullptr ? owner->backgroundBrush.get() : GetSysColorBrush(COLOR_BTNFACE);
}

}  // namespace platform::win32
