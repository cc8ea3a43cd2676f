#include "platform/controls.h"

#include <windows.h>

#include <commctrl.h>

#include "platform/win32/accessibility.h"
#include "platform/win32/colours.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/control_state.h"
#include "platform/win32/fitting_field.h"
#include "platform/win32/fonts.h"
#include "platform/win32/label_text.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"
#include "platform/win32/top_window.h"

namespace platform {
namespace {

// The busy bar's step, as the system's own marquee takes it.
constexpr int kMarqueeStepMs = 100;
constexpr int kProgressRange = 100;

DWORD BorderStyle(unsigned flags) {
    return (flags & kBorderSingle) != 0 ? WS_BORDER : 0;
}

DWORD LabelAlignment(unsigned flags) {
    if ((flags & kTextCentered) != 0) {
        return SS_CENTER;
    }
    if ((flags & kTextRight) != 0) {
        return SS_RIGHT;
    }
    return SS_LEFT;
}

std::wstring WindowText(HWND window) {
    // The extra place is for the terminating null. The reported length can exceed the real one, so
    // the string is cut to the count copied: for "OK" the buffer has 3 places and the result 2.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsClass(HWND window, const wchar_t* name) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    return lstrcmpiW(className, name) == 0;
}

// Labels show the program's line ends as the system's, wrapped; other controls show one line.
std::wstring ShownTextFor(HWND control, const std::string& text) {
    return IsClass(control, WC_STATICW) ? win32::LabelText(text, control) : win32::WideText(text);
}

// Frames come in screen coordinates, while controls are placed in their parent's client area. A
// frame at 110, 230 in a parent whose client area starts at 100, 200 gives 10, 30.
POINT ParentOrigin(HWND control) {
    RECT frame{};
    GetWindowRect(control, &frame);
    POINT corner{frame.left, frame.top};
    ScreenToClient(GetParent(control), &corner);
    return corner;
}

}  // namespace

void UseWindowForControls(int window) {
    win32::SetCurrentControlWindow(window);
}

bool CreateTextLabel(int id, int x, int y, int width, int height, const std::string& text,
                     unsigned flags) {
    const std::wstring shown = win32::DisplayText(text);
    const DWORD edge = (flags & kBorderSunken) != 0 ? WS_EX_STATICEDGE : 0;
    // SS_NOTIFY lets the label see the mouse, which its tooltip needs.
    HWND label = win32::MakeControl(
        id, edge, WC_STATICW, shown,
        SS_NOPREFIX | SS_NOTIFY | LabelAlignment(flags) | BorderStyle(flags), x, y, width, height);
    if (label == nullptr) {
        return false;
    }
    // Wrapping depends on the room and the font the label has, known once it is made.
    const std::wstring wrapped = win32::LabelText(text, label);
    SetWindowTextW(label, wrapped.c_str());
    // The wrapped form is what the window holds from now on, so ControlText has to compare with
    // that one.
    win32::KeepProgramText(label, text, wrapped);
    // Read with its line breaks, as shown.
    win32::SetAccessibleName(label, win32::Utf8(shown));
    return true;
}

bool CreateReadOnlyField(int id, int x, int y, int width, int height, const std::string& text,
                         unsigned flags) {
    const std::wstring shown = win32::WideText(text);
    const DWORD edge = (flags & kBorderSunken) != 0 ? WS_EX_CLIENTEDGE : 0;
    // The program writes these fields; the user may select and copy, nothing more, and Tab
    // passes them by.
    HWND field = win32::MakeControl(id, edge, WC_EDITW, shown,
                                    ES_READONLY | ES_AUTOHSCROLL | ES_LEFT | BorderStyle(flags), x,
                                    y, width, height);
    if (field == nullptr) {
        return false;
    }
    win32::KeepProgramText(field, text, shown);
    win32::MakeFittingField(field);
    return true;
}

bool CreatePushButton(int id, int x, int y, int width, int height, const std::string& text) {
    HWND button = win32::MakeControl(id, 0, WC_BUTTONW, win32::WideText(text),
                                     BS_PUSHBUTTON | WS_TABSTOP, x, y, width, height);
    if (button == nullptr) {
        return false;
    }
    win32::SetParentMessageHandler(
        button, [button](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
                win32::PostClick(button);
                result = 0;
                return true;
            }
            return win32::AnswerColourMessage(button, message, wParam, result);
        });
    return true;
}

void MarkDefaultButton(int id) {
    if (HWND button = win32::ControlHandle(id)) {
        SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

bool CreateProgressBar(int id, int x, int y, int width, int height, bool marquee) {
    HWND bar = win32::MakeControl(id, 0, PROGRESS_CLASSW, {}, marquee ? PBS_MARQUEE : 0, x, y,
                                  width, height);
    if (bar == nullptr) {
        return false;
    }
    SendMessageW(bar, PBM_SETRANGE32, 0, kProgressRange);
    if (marquee) {
        // The style alone does not start the movement; this message does.
        SendMessageW(bar, PBM_SETMARQUEE, TRUE, kMarqueeStepMs);
    }
    return true;
}

bool ControlExists(int id) {
    return win32::ControlHandle(id) != nullptr;
}

void SetControlText(int id, const std::string& text) {
    HWND control = win32::ControlHandle(id);
    if (control == nullptr) {
        return;
    }
    const std::wstring shown = ShownTextFor(control, text);
    win32::KeepProgramText(control, text, shown);
    SetWindowTextW(control, shown.c_str());
    win32::RefitField(control);
    InvalidateRect(control, nullptr, TRUE);
}

std::string ControlText(int id) {
    HWND control = win32::ControlHandle(id);
    if (control == nullptr) {
        return {};
    }
    const std::wstring shown = WindowText(control);
    // The program's bytes as long as the control still shows them.
    const win32::ControlState* state = win32::StateOf(control);
    // A label given "a\nb" shows the system's line end instead, yet the caller gets "a\nb" back.
    // Once the window's text differs from shownText, the kept bytes no longer describe it and the
    // shown text is converted.
    if (state != nullptr && state->programText && shown == state->shownText) {
        return *state->programText;
    }
    return win32::Utf8(shown);
}

void SetControlBackground(int id, Rgb colour) {
    HWND control = win32::ControlHandle(id);
    if (control == nullptr) {
        return;
    }
    win32::ControlState& state = win32::EnsureState(control);
    // Colour and brush have to change together: AnswerControlColour uses the colour for the ground
    // behind the letters and gives the brush for the rest of the area.
    state.background = colour;
    state.backgroundBrush.reset(CreateSolidBrush(win32::ColourRef(colour)));
    // The controls inside show it too.
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

Rgb ControlBackground(int id) {
    const win32::ControlState* state = win32::StateOf(win32::ControlHandle(id));
    // Only the control's own background counts, not one it shows from a container around it.
    // Without one the answer is Rgb{}, which a caller cannot tell from the same colour set on
    // purpose.
    return state != nullptr && state->background ? *state->background : Rgb{};
}

void SetControlTextColour(int id, Rgb colour) {
    HWND control = win32::ControlHandle(id);
    if (control == nullptr) {
        return;
    }
    // While the state has a shownTextColour, that one still goes first in drawing;
    // ControlTextColour reports this one all the same.
    win32::EnsureState(control).textColour = colour;
    InvalidateRect(control, nullptr, TRUE);
}

Rgb ControlTextColour(int id) {
    const win32::ControlState* state = win32::StateOf(win32::ControlHandle(id));
    if (state != nullptr && state->textColour) {
        return *state->textColour;
    }
    const COLORREF system = GetSysColor(COLOR_WINDOWTEXT);
    return Rgb{GetRValue(system), GetGValue(system), GetBValue(system)};
}

void SetControlFont(int id, FontHandle font) {
    HWND control = win32::ControlHandle(id);
    HFONT chosen = win32::FontOf(font);
    if (control != nullptr && chosen != nullptr) {
        win32::ChooseFieldFont(control, chosen);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
        win32::RefitField(control);
    }
}

void SetControlToolTip(int id, const std::string& text) {
    HWND control = win32::ControlHandle(id);
    win32::TopWindow* top = win32::TopWindowOf(control);
    if (control == nullptr || top == nullptr) {
        return;
    }
    win32::ControlState& state = win32::EnsureState(control);
    state.toolTip = text;
    std::wstring wide = win32::WideText(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();
    HWND tips = top->ToolTips();
    TOOLINFOW known{};
    known.cbSize = sizeof known;
    known.hwnd = tool.hwnd;
    known.uId = tool.uId;
    const bool exists = SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&known));
    SendMessageW(tips, exists ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
                 reinterpret_cast<LPARAM>(&tool));
    // Readers hear the tooltip as the control's description, as they do elsewhere.
    win32::SetAccessibleDescription(control, text);
}

std::string ControlToolTip(int id) {
    const win32::ControlState* state = win32::StateOf(win32::ControlHandle(id));
    return state != nullptr ? state->toolTip : std::string();
}

void MoveControl(int id, int x, int y, int width, int height) {
    HWND control = win32::ControlHandle(id);
    if (control == nullptr) {
        return;
    }
    const Geometry now = ControlGeometry(id);
    SetWindowPos(control, nullptr, x == kUnchanged ? now.x : x, y == kUnchanged ? now.y : y,
                 width == kUnchanged ? now.width : width,
                 height == kUnchanged ? now.height : height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    win32::RefitField(control);
}

Geometry ControlGeometry(int id) {
    HWND control = win32::ControlHandle(id);
    if (control == nullptr) {
        return {};
    }
    RECT frame{};
    GetWindowRect(control, &frame);
    // The corner is in the parent's client coordinates and the size includes the borders, as
    // MoveControl takes them, so a result can be passed back to it.
    const POINT corner = ParentOrigin(control);
    return Geometry{corner.x, corner.y, frame.right - frame.left, frame.bottom - frame.top};
}

void SetAccessibleText(int id, const std::string& name, const std::string& description) {
    HWND control = win32::ControlHandle(id);
    if (control == nullptr) {
        return;
    }
    win32::SetAccessibleName(control, name);
    // An empty description leaves the present one, such as that of the tooltip, in place.
    if (!description.empty()) {
        win32::SetAccessibleDescription(control, description);
    }
}

}  // namespace platform
