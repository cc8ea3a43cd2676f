// Hyperlink labels: underlined text in the window-text colour, drawn in the hover colour while
// the mouse is over it, a hand pointer, a click (the button released over the label) queued as
// the label's control event. Tab reaches it, and it shows when it has the focus.
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <memory>

#include "platform/controls.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/colours.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/control_state.h"
#include "platform/win32/handles.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"

namespace platform {
namespace {

constexpr wchar_t kClassName[] = L"KorvelVireoLink";

struct Link {
    Rgb hoverColour;
    bool hovered = false;
    bool pressed = false;
    // The underlined twin of the font the label was given.
    win32::UniqueFont font;
};

Link* LinkOf(HWND window) {
    return reinterpret_cast<Link*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void UseFont(HWND window, Link& link, HFONT base) {
    LOGFONTW face{};
    GetObjectW(base != nullptr ? base : win32::DefaultFont(), sizeof face, &face);
    face.lfUnderline = TRUE;
    link.font.reset(CreateFontIndirectW(&face));
    InvalidateRect(window, nullptr, TRUE);
}

void SetHovered(HWND window, Link& link, bool hovered) {
    if (link.hovered == hovered) {
        return;
    }
    link.hovered = hovered;
    if (!hovered) {
        link.pressed = false;
    }
    // The colour is answered through the parent's WM_CTLCOLORSTATIC, as for any label.
    win32::ControlState& state = win32::EnsureState(window);
    if (hovered) {
        state.shownTextColour = link.hoverColour;
    } else {
        state.shownTextColour.reset();
    }
    InvalidateRect(window, nullptr, TRUE);
}

void Paint(HWND window, Link& link) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area{};
    GetClientRect(window, &area);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(window)));
    FillRect(dc, &area, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    win32::Selection font(dc, link.font ? link.font.get() : win32::DefaultFont());
    SetBkMode(dc, TRANSPARENT);
    constexpr UINT kFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, kFormat);
    if (GetFocus() == window) {
        RECT ink = area;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &ink, kFormat | DT_CALCRECT);
        InflateRect(&ink, 1, 0);
        ink.right = std::min(ink.right, area.right);
        DrawFocusRect(dc, &ink);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK LinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto link = std::make_unique<Link>();
        link->hoverColour = *static_cast<const Rgb*>(created->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(link.release()));
    }
    Link* link = LinkOf(window);
    if (link == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            delete link;
            return 0;
        case WM_SETFONT:
            UseFont(window, *link, reinterpret_cast<HFONT>(wParam));
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(link->font.get());
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, TRUE);
            return result;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(window, *link);
            return 0;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        case WM_MOUSEMOVE: {
            if (!link->hovered) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
                TrackMouseEvent(&track);
            }
            SetHovered(window, *link, true);
            return 0;
        }
        case WM_MOUSELEAVE:
            SetHovered(window, *link, false);
            return 0;
        case WM_LBUTTONDOWN:
            link->pressed = true;
            SetCapture(window);
            return 0;
        case WM_LBUTTONUP: {
            // A click counts only when the button is released over the label.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            RECT area{};
            GetClientRect(window, &area);
            const bool click = link->pressed && PtInRect(&area, at);
            link->pressed = false;
            if (GetCapture() == window) {
                ReleaseCapture();
            }
            if (!PtInRect(&area, at)) {
                SetHovered(window, *link, false);
            }
            if (click) {
                win32::PostClick(window);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            link->pressed = false;
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

bool CreateHyperlink(int id, int x, int y, int width, int height, const std::string& text,
                     Rgb hoverColour) {
    if (!win32::EnsureWindowClass(kClassName, LinkProcedure, IDC_HAND, nullptr)) {
        return false;
    }
    const std::wstring shown = win32::WideText(text);
    HWND link =
        win32::MakeControl(id, 0, kClassName, shown, WS_TABSTOP, x, y, width, height, &hoverColour);
    if (link == nullptr) {
        return false;
    }
    win32::KeepProgramText(link, text, shown);
    win32::SetAccessibleRole(link, ROLE_SYSTEM_LINK);
    win32::SetAccessibleName(link, text);
    return true;
}

}  // namespace platform
