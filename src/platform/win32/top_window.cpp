#include "platform/win32/top_window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/events.h"
#include "platform/win32/control_state.h"
#include "platform/win32/layer.h"
#include "platform/win32/menu_owner.h"
#include "platform/win32/registry.h"
#include "platform/windows.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kClassName[] = L"KorvelVireoWindow";
// The program's icon in resources/win32/korvel-vireo.rc.
constexpr int kProgramIconResource = 1;

// A tool window returns before the other flags are read, so it gets neither boxes nor a sizing
// frame even when they are asked for. The minimise and maximise boxes bring WS_SYSMENU along
// because Windows shows them only with it.
DWORD StyleFor(unsigned flags) {
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if ((flags & kWindowToolWindow) != 0) {
        return style;
    }
    if ((flags & kWindowSystemMenu) != 0) {
        style |= WS_SYSMENU;
    }
    if ((flags & kWindowMinimizeBox) != 0) {
        style |= WS_MINIMIZEBOX | WS_SYSMENU;
    }
    if ((flags & kWindowMaximizeBox) != 0) {
        style |= WS_MAXIMIZEBOX | WS_SYSMENU;
    }
    if ((flags & kWindowSizeable) != 0) {
        style |= WS_THICKFRAME;
    }
    return style;
}

DWORD ExtendedStyleFor(unsigned flags) {
    // Tab moves into containers as into the window itself.
    DWORD style = WS_EX_CONTROLPARENT;
    if ((flags & kWindowToolWindow) != 0) {
        style |= WS_EX_TOOLWINDOW;
    }
    return style;
}

ATOM gClass = 0;

bool EnsureClass() {
    if (gClass != 0) {
        return true;
    }
    static HICON icon = LoadIconW(Instance(), MAKEINTRESOURCEW(kProgramIconResource));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowObject::ClassProcedure;
    windowClass.hInstance = Instance();
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    gClass = RegisterClassExW(&windowClass);
    return gClass != 0;
}

bool IsInside(HWND child, HWND top) {
    return child != nullptr && (child == top || IsChild(top, child));
}

}  // namespace

std::unique_ptr<TopWindow> TopWindow::Create(int number, int clientWidth, int clientHeight,
                                             const std::wstring& title, unsigned flags,
                                             HWND owner) {
    if (!EnsureClass()) {
        return nullptr;
    }
    std::unique_ptr<TopWindow> top(new TopWindow(number, flags));
    const SIZE outer = top->OuterSizeFor(clientWidth, clientHeight);
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    if ((flags & kWindowCentered) != 0) {
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        x = area.left + (area.right - area.left - outer.cx) / 2;
        y = area.top + (area.bottom - area.top - outer.cy) / 2;
    }
    // The window takes the object as it is made.
    WindowSeed seed = WindowSeed::Borrowed(*top);
    HWND window =
        CreateWindowExW(ExtendedStyleFor(flags), kClassName, title.c_str(), StyleFor(flags), x, y,
                        outer.cx, outer.cy, owner, nullptr, Instance(), &seed);
    if (window == nullptr) {
        return nullptr;
    }
    if ((flags & kWindowSizeable) == 0) {
        top->SetMinimumClientSize(clientWidth, clientHeight);
    }
    return top;
}

TopWindow* TopWindow::FromHandle(HWND window) {
    // Other windows of the process (message boxes, choosers) keep their own user data.
    if (window == nullptr || gClass == 0 || GetClassLongPtrW(window, GCW_ATOM) != gClass) {
        return nullptr;
    }
    return static_cast<TopWindow*>(OfOwnClassWindow(window));
}

TopWindow::~TopWindow() {
    toolTips_.reset();
    owned_.reset();
}

// The rectangle grows outwards from the origin, so its left and top turn negative and the size is
// a difference: a client width of 400 with 8 pixels of frame on each side gives 408 - (-8) = 416.
// It needs only the flags, so it works before the window exists.
SIZE TopWindow::OuterSizeFor(int clientWidth, int clientHeight) const {
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, StyleFor(flags_), FALSE, ExtendedStyleFor(flags_));
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void TopWindow::SetMinimumClientSize(int width, int height) {
    minimumWidth_ = width;
    minimumHeight_ = height;
}

bool TopWindow::Delivers(const KeyStroke& stroke) const {
    return std::find(strokes_.begin(), strokes_.end(), stroke) != strokes_.end();
}

HWND TopWindow::ToolTips() {
    if (!toolTips_) {
        toolTips_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window(),
                                        nullptr, Instance(), nullptr));
        if (toolTips_) {
            SendMessageW(toolTips_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()),
                         FALSE);
        }
    }
    return toolTips_.get();
}

void TopWindow::WindowEnding() {
    // The window is going by itself: nothing is left to destroy.
    (void)toolTips_.release();
    (void)owned_.release();
}

LRESULT TopWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (RouteToControl(message, wParam, lParam, result) ||
        HandleMenuOwnerMessage(message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_NCCREATE:
            owned_.reset(Window());
            break;
        case WM_CLOSE:
            // The program's loop decides what a close request means; the window stays.
            RequestClose();
            return 0;
        case WM_COMMAND:
            // Escape, as the dialog manager hands it on when no control took it.
            if (LOWORD(wParam) == IDCANCEL && (flags_ & kWindowClosedByEscape) != 0) {
                RequestClose();
                return 0;
            }
            break;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) {
                FollowSize(LOWORD(lParam), HIWORD(lParam));
            }
            return 0;
        case WM_GETMINMAXINFO:
            FillMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        case WM_ACTIVATE:
            Activated(wParam);
            if (LOWORD(wParam) != WA_INACTIVE && savedFocus_ != nullptr) {
                return 0;
            }
            break;
        default:
            break;
    }
    return PassOn(message, wParam, lParam);
}

void TopWindow::RequestClose() {
    if (!ignoresClose_) {
        Event request;
        request.kind = EventKind::CloseRequest;
        request.window = number_;
        PostEvent(request);
    }
}

void TopWindow::FollowSize(int width, int height) {
    // The toolbar and the status bar lie over the client area and follow its width; the
    // program's coordinates stay those of the whole client area.
    for (HWND child = GetWindow(Window(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (ControlState* state = StateOf(child); state && state->followWindowSize) {
            state->followWindowSize(width, height);
        }
    }
    if (sizeProcedure_ != nullptr) {
        sizeProcedure_();
    }
}

void TopWindow::FillMinMaxInfo(MINMAXINFO& info) const {
    if (minimumWidth_ <= 0 && minimumHeight_ <= 0) {
        return;
    }
    // The limits are kept as client sizes but Windows wants outer ones. The larger of the system's
    // own minimum and ours wins.
    const SIZE outer = OuterSizeFor(minimumWidth_, minimumHeight_);
    info.ptMinTrackSize.x = std::max<LONG>(info.ptMinTrackSize.x, outer.cx);
    info.ptMinTrackSize.y = std::max<LONG>(info.ptMinTrackSize.y, outer.cy);
    if ((flags_ & kWindowSizeable) == 0) {
        info.ptMaxTrackSize = info.ptMinTrackSize;
    }
}

void TopWindow::Activated(WPARAM state) {
    if (LOWORD(state) == WA_INACTIVE) {
        HWND focus = GetFocus();
        savedFocus_ = IsInside(focus, Window()) && focus != Window() ? focus : nullptr;
    } else if (savedFocus_ != nullptr && IsWindow(savedFocus_) && IsInside(savedFocus_, Window())) {
        SetFocus(savedFocus_);
    } else {
        savedFocus_ = nullptr;
    }
}

}  // namespace platform::win32
