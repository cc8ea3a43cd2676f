/*
 * Ties the program's numbers to its controls and hangs extra state on windows as a window
 * property. EnsureState subclasses a window to hold that state, and the state leaves the tables
 * when the window ends. Registering a control records its number and window there, and a message
 * its parent receives later finds its handler through the same state. The tables and the current
 * target for new controls are shared without a lock, so calls belong on the user-interface thread.
 */
#include "platform/win32/registry.h"

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/win32/control_state.h"
#include "platform/win32/layer.h"
#include "platform/win32/top_window.h"
#include "platform/win32/window_object.h"

namespace platform::win32 {

// The numbered windows; defined in windows.cpp, which opens and closes them.
std::map<int, std::unique_ptr<TopWindow>>& TopWindows();

namespace {

// The window property that holds a window's state, which ends with the window.
constexpr wchar_t kStateProperty[] = L"KorvelVireo.ControlState";
constexpr int kDefaultFontPoints = 8;

std::map<int, HWND>& Controls() {
    static std::map<int, HWND> controls;
    return controls;
}

// New controls go into this window, unless a container on the stack below is still alive.
int gControlWindow = -1;
std::vector<HWND> gContainers;
UniqueFont gDefaultFont;

// The window's state, on the window until it ends.
class StateOwner : public WindowObject {
public:
    ControlState state;

private:
    // The property goes first, so StateOf already answers nullptr while whenDestroyed runs, though
    // ControlHandle still finds the control. The table entry is erased only if it still names this
    // window: a number taken over by another control keeps its new entry.
    void WindowEnding() override {
        RemovePropW(Window(), kStateProperty);
        if (state.whenDestroyed) {
            state.whenDestroyed();
        }
        if (auto it = Controls().find(state.id); it != Controls().end() && it->second == Window()) {
            Controls().erase(it);
        }
    }
};

// The child window that sent a message meant for its parent; nullptr for messages of another
// kind and for menus.
HWND SenderOf(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // Null for menu items and accelerators, which so have no sender.
            return reinterpret_cast<HWND>(lParam);
        case WM_NOTIFY:
            return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            return item->CtlType == ODT_MENU ? nullptr : item->hwndItem;
        }
        case WM_MEASUREITEM: {
            const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
            // This message carries a control number and no window, so a control missing from the
            // table cannot be found as its sender.
            return item->CtlType == ODT_MENU ? nullptr
                                             : ControlHandle(static_cast<int>(item->CtlID));
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
            return reinterpret_cast<HWND>(lParam);
        case WM_CONTEXTMENU:
            return reinterpret_cast<HWND>(wParam);
        default:
            return nullptr;
    }
}

// Each control made lies over those made before it, as in the program's layouts (a busy bar
// over the end of its message, a text over the edge of a logo); the number it gets here is its
// place in the focus order (see focus_order.cpp).
int gControlsMade = 0;

// The count starts at 1 and never goes back: a control registered again under its old number moves
// to the end of the order.
void StackAsMade(HWND control, ControlState& state) {
    state.made = ++gControlsMade;
    SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HFONT MakeDefaultFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW face{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        face = metrics.lfMessageFont;
    } else {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    }
    HDC screen = GetDC(nullptr);
    // A negative height measures the characters rather than the whole line: 8 points at 96 dots
    // per inch give 8 x 96 / 72 = 10.67, so -11.
    face.lfHeight = -MulDiv(kDefaultFontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    // Zero lets the system choose the width that suits the new height.
    face.lfWidth = 0;
    return CreateFontIndirectW(&face);
}

}  // namespace

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// A name already registered keeps its first procedure, cursor, background and style; the arguments
// of later calls are ignored.
bool EnsureWindowClass(const wchar_t* name, WNDPROC procedure, LPCWSTR cursor, HBRUSH background,
                       UINT style) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(Instance(), name, &windowClass)) {
        return true;
    }
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = LoadCursorW(nullptr, cursor);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0;
}

ControlState* StateOf(HWND window) {
    return window != nullptr ? static_cast<ControlState*>(GetPropW(window, kStateProperty))
                             : nullptr;
}

// The reference points into the object that subclasses the window, so it must not be kept beyond
// the window's end.
ControlState& EnsureState(HWND window) {
    if (ControlState* state = StateOf(window)) {
        return *state;
    }
    StateOwner* owner = WindowObject::Subclass(window, std::make_unique<StateOwner>());
    if (owner == nullptr) {
        // A window of another thread keeps no state: what is set here is forgotten.
        static ControlState unattached;
        // Emptied at each call, so that nothing set for one such window shows up in the state
        // handed out for the next.
        unattached = ControlState{};
        return unattached;
    }
    SetPropW(window, kStateProperty, &owner->state);
    return owner->state;
}

HWND ControlHandle(int id) {
    auto it = Controls().find(id);
    return it == Controls().end() ? nullptr : it->second;
}

int ControlIdOf(HWND control) {
    // Up through the parents, never past the top-level window.
    for (HWND window = control; window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
         window = GetParent(window)) {
        // State alone is not enough: a window that has it without a number is passed over, and the
        // search goes on with its parent.
        if (const ControlState* state = StateOf(window); state && state->id >= 0) {
            return state->id;
        }
    }
    return -1;
}

int ControlWindow(int id) {
    const ControlState* state = StateOf(ControlHandle(id));
    return state ? state->window : -1;
}

// Containers destroyed while still open are dropped from the top of the stack. With A, B, C open
// and B and C gone, A is the answer; with A gone too, it is the window itself.
HWND CurrentControlParent() {
    while (!gContainers.empty() && !IsWindow(gContainers.back())) {
        gContainers.pop_back();
    }
    if (!gContainers.empty()) {
        return gContainers.back();
    }
    return WindowHandle(gControlWindow);
}

int CurrentControlWindow() {
    return gControlWindow;
}

// Open containers belong to the window chosen before, so they are forgotten, even when the same
// window is chosen again.
void SetCurrentControlWindow(int window) {
    gControlWindow = window;
    gContainers.clear();
}

void PushContainer(HWND container) {
    gContainers.push_back(container);
}

void PopContainer() {
    if (!gContainers.empty()) {
        gContainers.pop_back();
    }
}

void RegisterControl(int id, HWND control) {
    if (control == nullptr) {
        return;
    }
    // The old control ends before the new one enters the table, so its whenDestroyed still sees
    // the old entry. Registering the same control twice must not destroy it, hence the second
    // test.
    if (HWND old = ControlHandle(id); old != nullptr && old != control) {
        DestroyWindow(old);
    }
    ControlState& state = EnsureState(control);
    state.id = id;
    state.window = CurrentControlWindow();
    // Messages that carry just the control's number, such as WM_MEASUREITEM, lead back to it
    // through this identifier.
    SetWindowLongPtrW(control, GWLP_ID, id);
    Controls()[id] = control;
    StackAsMade(control, state);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
    ShowWindow(control, SW_SHOWNA);
}

// Made at first use and shared: controls borrow the handle and do not delete it, so it must
// outlive them.
HFONT DefaultFont() {
    if (!gDefaultFont) {
        gDefaultFont.reset(MakeDefaultFont());
    }
    return gDefaultFont.get();
}

void ReleaseDefaultFont() {
    gDefaultFont.reset();
}

// An empty handler switches the routing off again, as RouteToControl tests for one.
void SetParentMessageHandler(HWND control, ParentMessageHandler handler) {
    if (control != nullptr) {
        EnsureState(control).parentMessages = std::move(handler);
    }
}

bool RouteToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND sender = SenderOf(message, wParam, lParam);
    ControlState* state = StateOf(sender);
    if (state == nullptr || !state->parentMessages) {
        return false;
    }
    // The handler may replace itself (or end its control): it runs from a copy.
    const ParentMessageHandler handler = state->parentMessages;
    return handler(message, wParam, lParam, result);
}

void SetKeyKeeper(HWND control, KeyKeeper keeper) {
    if (control != nullptr) {
        EnsureState(control).keeper = std::move(keeper);
    }
}

std::wstring DisplayText(const std::string& text) {
    const std::wstring wide = WideText(text);
    std::wstring shown;
    shown.reserve(wide.size() + wide.size() / 8);
    // Each line end is written once, whatever its form: "a\r\n\nb" becomes "a\r\n\r\nb", with the
    // empty line kept.
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\r') {
            shown += L"\r\n";
            if (i + 1 < wide.size() && wide[i + 1] == L'\n') {
                ++i;
            }
        } else if (wide[i] == L'\n') {
            shown += L"\r\n";
        } else {
            shown += wide[i];
        }
    }
    return shown;
}

COLORREF ColourRef(Rgb colour) {
    return RGB(colour.r, colour.g, colour.b);
}

// Climbs from any control to its top-level window through parents, not owners: a dialog gives
// itself, not the window that owns it.
TopWindow* TopWindowOf(HWND window) {
    return TopWindow::FromHandle(window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr);
}

TopWindow* TopWindowByNumber(int window) {
    auto& windows = TopWindows();
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second.get();
}

HWND WindowHandle(int window) {
    TopWindow* top = TopWindowByNumber(window);
    return top ? top->Handle() : nullptr;
}

int WindowNumberOf(HWND window) {
    TopWindow* top = TopWindow::FromHandle(window);
    return top ? top->Number() : -1;
}

// The current target is cleared first, so that code run while the windows close is not handed one
// of them as the parent for a new control.
void DestroyAllWindows() {
    gContainers.clear();
    gControlWindow = -1;
    TopWindows().clear();
}

}  // namespace platform::win32
