// The splitter: two controls side by side with a 7-pixel raised bar between them. The second
// child's width is floor((width - 7) / r); dragging the bar sets r anew, resizing keeps it.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/controls.h"
#include "platform/win32/colours.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"
#include "platform/win32/window_object.h"

namespace platform {
namespace {

constexpr wchar_t kClassName[] = L"KorvelVireoSplitter";
// Creation's even split.
constexpr double kInitialRatio = 2.0;
// A ratio that leaves the second child nothing.
constexpr double kSecondChildGone = 1e9;

class Split : public win32::WindowObject {
public:
    HWND first = nullptr;
    HWND second = nullptr;
    double ratio = kInitialRatio;
    bool dragging = false;
    int grabOffset = 0;  // where in the bar the mouse took it

private:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
};

int Available(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    return std::max(0, static_cast<int>(area.right) - kSplitterBarWidth);
}

int FirstWidth(HWND window, const Split& split) {
    const int available = Available(window);
    // The small allowance keeps a width set by a drag exactly when the same width comes back.
    const int second =
        std::min(available, static_cast<int>(std::floor(available / split.ratio + 1e-9)));
    return available - second;
}

void LayOut(HWND window, const Split& split) {
    RECT area{};
    GetClientRect(window, &area);
    const int first = FirstWidth(window, split);
    const int second = Available(window) - first;
    HDWP moves = BeginDeferWindowPos(2);
    if (split.first != nullptr && IsWindow(split.first)) {
        moves = DeferWindowPos(moves, split.first, nullptr, 0, 0, first, area.bottom,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (split.second != nullptr && IsWindow(split.second)) {
        moves = DeferWindowPos(moves, split.second, nullptr, first + kSplitterBarWidth, 0, second,
                               area.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (moves != nullptr) {
        EndDeferWindowPos(moves);
    }
    InvalidateRect(window, nullptr, TRUE);
}

void DragTo(HWND window, Split& split, int firstWidth) {
    const int available = Available(window);
    if (available <= 0) {
        return;
    }
    // No minimum width: a child may be dragged down to nothing.
    const int first = std::clamp(firstWidth, 0, available);
    const int second = available - first;
    split.ratio = second > 0 ? static_cast<double>(available) / second : kSecondChildGone;
    LayOut(window, split);
    UpdateWindow(window);
}

RECT BarArea(HWND window, const Split& split) {
    RECT area{};
    GetClientRect(window, &area);
    const int first = FirstWidth(window, split);
    return RECT{first, 0, first + kSplitterBarWidth, area.bottom};
}

void Paint(HWND window, const Split& split) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT bar = BarArea(window, split);
    // A raised button face.
    FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &bar, EDGE_RAISED, BF_RECT);
    EndPaint(window, &paint);
}

LRESULT Split::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Window();
    LRESULT result = 0;
    if (win32::RouteToControl(message, wParam, lParam, result)) {
        return result;
    }
    const int x = static_cast<short>(LOWORD(lParam));
    switch (message) {
        case WM_SIZE:
            LayOut(window, *this);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(window, *this);
            return 0;
        case WM_SETCURSOR:
            // The children set their own pointer; only the bar is left here.
            if (reinterpret_cast<HWND>(wParam) == window && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
            dragging = true;
            grabOffset = x - BarArea(window, *this).left;
            SetCapture(window);
            return 0;
        case WM_MOUSEMOVE:
            if (dragging && (wParam & MK_LBUTTON) != 0) {
                DragTo(window, *this, x - grabOffset);
            }
            return 0;
        case WM_LBUTTONUP:
            if (dragging) {
                DragTo(window, *this, x - grabOffset);
                dragging = false;
                if (GetCapture() == window) {
                    ReleaseCapture();
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            dragging = false;
            return 0;
        case WM_COMMAND:
        case WM_NOTIFY:
            // What no child here answers is the business of the window around.
            return SendMessageW(GetParent(window), message, wParam, lParam);
        default:
            break;
    }
    return PassOn(message, wParam, lParam);
}

}  // namespace

bool CreateSplitter(int id, int x, int y, int width, int height, int firstChild, int secondChild) {
    HWND first = win32::ControlHandle(firstChild);
    HWND second = win32::ControlHandle(secondChild);
    if (first == nullptr || second == nullptr ||
        !win32::EnsureWindowClass(kClassName, win32::WindowObject::ClassProcedure, IDC_SIZEWE,
                                  nullptr)) {
        return false;
    }
    auto made = std::make_unique<Split>();
    Split* split = made.get();
    win32::WindowSeed seed = win32::WindowSeed::Owned(std::move(made));
    HWND splitter = win32::MakeControl(id, WS_EX_CONTROLPARENT, kClassName, {}, WS_CLIPCHILDREN, x,
                                       y, width, height, &seed);
    if (splitter == nullptr) {
        return false;
    }
    split->first = first;
    split->second = second;
    // The two controls become the splitter's children and take their geometry from it.
    SetParent(first, splitter);
    SetParent(second, splitter);
    LayOut(splitter, *split);
    return true;
}

}  // namespace platform
