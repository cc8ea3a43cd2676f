#include "platform/keys.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/events.h"
#include "platform/win32/control_state.h"
#include "platform/win32/layer.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/registry.h"
#include "platform/win32/top_window.h"

namespace platform {
namespace {

struct KeyName {
    WPARAM virtualKey;
    Key key;
};

constexpr KeyName kKeys[] = {
    {VK_RETURN, Key::Enter},   {VK_ESCAPE, Key::Escape}, {VK_TAB, Key::Tab},
    {VK_BACK, Key::Backspace}, {VK_DELETE, Key::Delete}, {VK_APPS, Key::Menu},
    {VK_F1, Key::F1},          {VK_F2, Key::F2},         {VK_F3, Key::F3},
    {VK_F4, Key::F4},          {VK_F5, Key::F5},         {VK_F6, Key::F6},
    {VK_F7, Key::F7},          {VK_F8, Key::F8},         {VK_F9, Key::F9},
    {VK_F10, Key::F10},        {VK_F11, Key::F11},       {VK_F12, Key::F12},
    {'F', Key::LetterF},       {'V', Key::LetterV},
};

bool Held(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// A stroke held with a Windows key, or of a key the program does not know, is none of its own.
std::optional<KeyStroke> StrokeOf(WPARAM virtualKey) {
    if (Held(VK_LWIN) || Held(VK_RWIN)) {
        return std::nullopt;
    }
    const auto* known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                     [&](const KeyName& k) { return k.virtualKey == virtualKey; });
    if (known == std::end(kKeys)) {
        return std::nullopt;
    }
    KeyStroke stroke{known->key, kNoModifier};
    stroke.modifiers |= Held(VK_SHIFT) ? kShift : 0u;
    stroke.modifiers |= Held(VK_CONTROL) ? kControl : 0u;
    stroke.modifiers |= Held(VK_MENU) ? kAlt : 0u;
    return stroke;
}

// The focused control, or a control it lies in, keeps the stroke.
bool KeptByControl(HWND focus, const KeyStroke& stroke) {
    for (HWND window = focus; window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
         window = GetParent(window)) {
        if (const win32::ControlState* state = win32::StateOf(window); state && state->keeper) {
            if (state->keeper(stroke)) {
                return true;
            }
        }
    }
    return false;
}

// The key whose press was taken: its release is taken too, so that the control never sees half
// a stroke (a lone release of the menu key would open a context menu).
WPARAM gTakenKey = 0;
// A taken stroke held Alt: the window never saw the key between Alt's press and release, and
// would take that release for Alt pressed alone, which opens the window's menu.
bool gTakeAltRelease = false;

}  // namespace

namespace win32 {

bool DeliverKeyStroke(const MSG& message) {
    const UINT kind = message.message;
    if (kind == WM_KEYUP || kind == WM_SYSKEYUP) {
        if (gTakenKey != 0 && message.wParam == gTakenKey) {
            gTakenKey = 0;
            return true;
        }
        if (gTakeAltRelease && message.wParam == VK_MENU) {
            gTakeAltRelease = false;
            return true;
        }
        return false;
    }
    if (kind != WM_KEYDOWN && kind != WM_SYSKEYDOWN) {
        return false;
    }
    TopWindow* top = TopWindowOf(message.hwnd);
    const std::optional<KeyStroke> stroke = StrokeOf(message.wParam);
    if (top == nullptr || !stroke || !top->Delivers(*stroke) ||
        KeptByControl(message.hwnd, *stroke)) {
        return false;
    }
    gTakenKey = message.wParam;
    gTakeAltRelease = gTakeAltRelease || (stroke->modifiers & kAlt) != 0;
    // A key held down counts once: the keyboard's repeats carry the key's previous state.
    const bool repeated = (message.lParam & (1 << 30)) != 0;
    if (!repeated) {
        Event report;
        report.kind = EventKind::KeyPressed;
        report.window = top->Number();
        report.source = ControlIdOf(message.hwnd);
        report.key = *stroke;
        PostEvent(report);
    }
    return true;
}

}  // namespace win32

void DeliverKeyStrokes(int window, const std::vector<KeyStroke>& strokes) {
    if (win32::TopWindow* top = win32::TopWindowByNumber(window)) {
        top->SetDeliveredStrokes(strokes);
    }
}

void FocusControl(int id) {
    HWND control = win32::ControlHandle(id);
    if (control == nullptr) {
        return;
    }
    // A control made of several windows takes the focus in the first shown one that takes Tab.
    HWND target = control;
    if ((GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) == 0) {
        for (HWND part = GetWindow(control, GW_CHILD); part != nullptr;
             part = GetWindow(part, GW_HWNDNEXT)) {
            const LONG style = GetWindowLongW(part, GWL_STYLE);
            if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0) {
                target = part;
                break;
            }
        }
    }
    SetFocus(target);
}

int FocusedControl() {
    return win32::ControlIdOf(GetFocus());
}

}  // namespace platform
