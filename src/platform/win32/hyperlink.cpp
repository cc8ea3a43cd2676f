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
#include "platform/win32/window_object.h"

namespace platform {
namespace {

constexpr wchar_t kClassName[] = L"KorvelVireoLink";

// The mouse messages change the two flags, and a repaint shows the result. A press becomes a click
// only if `pressed` is still set when the button comes up.
class Link : public win32::WindowObject {
public:
    explicit Link(Rgb hover) : hoverColour(hover) {}

    const Rgb hoverColour;
    bool hovered = false;
    bool pressed = false;
    // The underlined twin of the font the label was given.
    win32::UniqueFont font;

private:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Copies the description of `base`, or of the default font for null, and adds the underline.
// `base` itself is neither changed nor owned here.
void UseFont(HWND window, Link& link, HFONT base) {
    LOGFONTW face{};
    GetObjectW(base != nullptr ? base : win32::DefaultFont(), sizeof face, &face);
    face.lfUnderline = TRUE;
    // Deletes the twin made before. If the new one cannot be made, the label has none and Paint
    // falls back to the default font.
    link.font.reset(CreateFontIndirectW(&face));
    InvalidateRect(window, nullptr, TRUE);
}

void SetHovered(HWND window, Link& link, bool hovered) {
    // Mouse moves arrive in a stream; only a real change goes on to repaint.
    if (link.hovered == hovered) {
        return;
    }
    link.hovered = hovered;
    // Once the mouse counts as gone, a press begun earlier can no longer end in a click.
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
    // Set before the parent is asked, so that its answer can put another colour, such as the hover
    // colour, in the same device context.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(window)));
    FillRect(dc, &area, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    // One place more than the length, for the closing null; the count really copied then trims it.
    // For "Help" that is 5 places, 4 copied, size 4; an empty text ends at size 0.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    win32::Selection font(dc, link.font ? link.font.get() : win32::DefaultFont());
    SetBkMode(dc, TRANSPARENT);
    constexpr UINT kFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, kFormat);
    if (GetFocus() == window) {
        RECT ink = area;
        // DT_CALCRECT draws nothing and shrinks or widens `ink` to the text's own size, so the
        // focus frame surrounds the words and not the whole label. In a label 100 wide, text 120
        // wide gives a right edge of 121, cut back to 100 so that this side of the frame stays in
        // sight.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &ink, kFormat | DT_CALCRECT);
        InflateRect(&ink, 1, 0);
        ink.right = std::min(ink.right, area.right);
        DrawFocusRect(dc, &ink);
    }
    EndPaint(window, &paint);
}

LRESULT Link::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Window();
    switch (message) {
        case WM_SETFONT:
            UseFont(window, *this, reinterpret_cast<HFONT>(wParam));
            return 0;
        case WM_GETFONT:
            // Answers with the underlined twin, not the font that was handed over, and with null
            // before a font was set.
            return reinterpret_cast<LRESULT>(font.get());
        case WM_SETTEXT: {
            // The text is stored first, because Paint reads it back from the window.
            const LRESULT result = PassOn(message, wParam, lParam);
            InvalidateRect(window, nullptr, TRUE);
            return result;
        }
        case WM_ERASEBKGND:
            // Claims the background as erased: Paint fills the whole area itself, and erasing
            // first would flicker.
            return 1;
        case WM_PAINT:
            Paint(window, *this);
            return 0;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        case WM_MOUSEMOVE: {
            // The system reports a leave once per request, so each new entry asks again. This has
            // to be tested before SetHovered sets the flag.
            if (!hovered) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
                TrackMouseEvent(&track);
            }
            SetHovered(window, *this, true);
            return 0;
        }
        case WM_MOUSELEAVE:
            SetHovered(window, *this, false);
            return 0;
        case WM_LBUTTONDOWN:
            pressed = true;
            // With the capture, the release reaches the label even when the mouse has moved off
            // it.
            SetCapture(window);
            return 0;
        case WM_LBUTTONUP: {
            // A click counts only when the button is released over the label.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            RECT area{};
            GetClientRect(window, &area);
            // Worked out before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED,
            // which clears `pressed`.
            const bool click = pressed && PtInRect(&area, at);
            pressed = false;
            if (GetCapture() == window) {
                ReleaseCapture();
            }
            // Moves under capture mark the label as hovered wherever the mouse is, so a release
            // outside has to take the hover colour away here.
            if (!PtInRect(&area, at)) {
                SetHovered(window, *this, false);
            }
            if (click) {
                win32::PostClick(window);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the capture, or it was given up: the press is dropped.
            pressed = false;
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Paint draws the focus frame according to who has the focus, so both gaining and
            // losing it need a repaint.
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        default:
            return PassOn(message, wParam, lParam);
    }
}

}  // namespace

bool CreateHyperlink(int id, int x, int y, int width, int height, const std::string& text,
                     Rgb hoverColour) {
    if (!win32::EnsureWindowClass(kClassName, win32::WindowObject::ClassProcedure, IDC_HAND,
                                  nullptr)) {
        return false;
    }
    const std::wstring shown = win32::WideText(text);
    // The seed carries the Link, with its hover colour, into the window's creation. MakeControl
    // gets its address, so it must live through that call.
    win32::WindowSeed seed = win32::WindowSeed::Owned(std::make_unique<Link>(hoverColour));
    HWND link =
        win32::MakeControl(id, 0, kClassName, shown, WS_TABSTOP, x, y, width, height, &seed);
    if (link == nullptr) {
        return false;
    }
    win32::KeepProgramText(link, text, shown);
    win32::SetAccessibleRole(link, ROLE_SYSTEM_LINK);
    win32::SetAccessibleName(link, text);
    return true;
}

}  // namespace platform
