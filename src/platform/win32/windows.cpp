/*
 * Keeps the top-level windows in one table under their numbers and carries out each request on the
 * window its number leads to. Opening creates the window, enters it in the table, makes it the
 * current control window and only then shows it. Closing takes the owned windows first and removes
 * the entry before the window is destroyed. When a number leads to no window, the setters do
 * nothing and the queries answer with an empty, zero, false or -1 value.
 */
#include "platform/windows.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/win32/layer.h"
#include "platform/win32/registry.h"
#include "platform/win32/top_window.h"

namespace platform {
namespace win32 {

// The entries own their windows, so erasing one destroys it unless its pointer was moved out
// first. As a local static the table is built on the first call, whatever the order in which other
// statics are set up.
std::map<int, std::unique_ptr<TopWindow>>& TopWindows() {
    static std::map<int, std::unique_ptr<TopWindow>> windows;
    return windows;
}

namespace {

// Takes the first number from 1000 upwards that has no window: with 1000 and 1001 open it gives
// 1002. A number becomes free again once its window is closed.
int FreeWindowNumber() {
    // Numbered windows of the program are small; automatic ones start well above them.
    int number = 1000;
    while (TopWindowByNumber(number) != nullptr) {
        ++number;
    }
    return number;
}

HWND Top(int window) {
    return WindowHandle(window);
}

}  // namespace
}  // namespace win32

using win32::Top;

namespace {

int Open(int window, HWND owner, int clientWidth, int clientHeight, const std::string& title,
         unsigned flags) {
    // Checked before anything is closed, so a bad size leaves a window already open under this
    // number as it was.
    if (clientWidth <= 0 || clientHeight <= 0) {
        return -1;
    }
    const int number = window == kAnyWindow ? win32::FreeWindowNumber() : window;
    // Opening a number in use replaces that window, and the windows it owned go with it. A number
    // just chosen as free finds nothing to close here.
    CloseWindowById(number);
    auto top = win32::TopWindow::Create(number, clientWidth, clientHeight, win32::WideText(title),
                                        flags, owner);
    if (!top) {
        return -1;
    }
    // Read before the move below, which leaves `top` null.
    HWND handle = top->Handle();
    win32::TopWindows()[number] = std::move(top);
    win32::SetCurrentControlWindow(number);
    // ShowWindow sends messages to the window before it returns. The table entry is already in
    // place, so a handler that looks the window up finds it.
    ShowWindow(handle, SW_SHOWNORMAL);
    SetForegroundWindow(handle);
    // Paints at once instead of waiting for the next event loop, so a window opened just before
    // long work is not left blank.
    UpdateWindow(handle);
    return number;
}

}  // namespace

int OpenWindow(int window, int clientWidth, int clientHeight, const std::string& title,
               unsigned flags) {
    return Open(window, nullptr, clientWidth, clientHeight, title, flags);
}

int OpenOwnedWindow(int window, int owner, int clientWidth, int clientHeight,
                    const std::string& title, unsigned flags) {
    HWND ownerHandle = Top(owner);
    // Open first closes whatever has the number `window`; if that were the owner, its handle would
    // be dead before the new window could use it.
    if (ownerHandle == nullptr || owner == window) {
        return -1;
    }
    return Open(window, ownerHandle, clientWidth, clientHeight, title, flags);
}

int WindowOwner(int window) {
    HWND top = Top(window);
    return top ? win32::WindowNumberOf(GetWindow(top, GW_OWNER)) : -1;
}

bool IsWindowOpen(int window) {
    return Top(window) != nullptr;
}

void CloseWindowById(int window) {
    auto& windows = win32::TopWindows();
    auto it = windows.find(window);
    if (it == windows.end()) {
        return;
    }
    // The windows it owns go first, each as if closed by itself.
    std::vector<int> owned;
    // The numbers are collected first because each recursive call erases from the table this loop
    // walks. If 1 owns 2 and 2 owns 3, closing 1 destroys 3, then 2, then 1.
    for (const auto& [number, other] : windows) {
        if (other && GetWindow(other->Handle(), GW_OWNER) == it->second->Handle()) {
            owned.push_back(number);
        }
    }
    for (int number : owned) {
        CloseWindowById(number);
    }
    it = windows.find(window);
    // Out of the table before it goes, so that nothing it sends on the way finds it there.
    std::unique_ptr<win32::TopWindow> top = std::move(it->second);
    windows.erase(it);
    // No other window takes over as the current one; code that goes on to create controls has to
    // name their window again.
    if (win32::CurrentControlWindow() == window) {
        win32::SetCurrentControlWindow(-1);
    }
    top.reset();
}

void SetWindowTitle(int window, const std::string& title) {
    if (HWND top = Top(window)) {
        SetWindowTextW(top, win32::WideText(title).c_str());
    }
}

std::string WindowTitle(int window) {
    HWND top = Top(window);
    if (top == nullptr) {
        return {};
    }
    // The extra character is room for the terminator GetWindowTextW writes. A title of 5
    // characters gets a buffer of 6, and the returned count of 5 cuts it back.
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(top)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        GetWindowTextW(top, title.data(), static_cast<int>(title.size()))));
    return win32::Utf8(title);
}

void SetWindowMinimumClientSize(int window, int width, int height) {
    if (win32::TopWindow* top = win32::TopWindowByNumber(window)) {
        top->SetMinimumClientSize(width, height);
    }
}

int WindowClientWidth(int window) {
    RECT client{};
    // A client rectangle starts at 0, 0, so its right edge is the width. GetClientRect fails for a
    // null handle, which gives 0.
    return GetClientRect(Top(window), &client) ? client.right : 0;
}

int WindowClientHeight(int window) {
    RECT client{};
    return GetClientRect(Top(window), &client) ? client.bottom : 0;
}

void SetWindowEnabled(int window, bool enabled) {
    if (HWND top = Top(window)) {
        EnableWindow(top, enabled ? TRUE : FALSE);
    }
}

bool IsWindowEnabled(int window) {
    HWND top = Top(window);
    // The leading :: picks the Win32 function rather than this one of the same name.
    return top != nullptr && ::IsWindowEnabled(top);
}

void SetWindowTopmost(int window, bool topmost) {
    if (HWND top = Top(window)) {
        // The flags make the four zeros count for nothing: only the place in the stacking order
        // changes, and the focus stays where it is.
        SetWindowPos(top, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

bool IsWindowTopmost(int window) {
    HWND top = Top(window);
    return top != nullptr && (GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void ActivateWindowById(int window) {
    if (HWND top = Top(window)) {
        SetActiveWindow(top);
    }
}

void RepaintWindowNow(int window) {
    if (HWND top = Top(window)) {
        // RDW_UPDATENOW paints before the call returns, so the window and its controls show their
        // new state even while the program runs no event loop.
        RedrawWindow(top, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }
}

void SetWindowIgnoresCloseRequests(int window, bool ignore) {
    if (win32::TopWindow* top = win32::TopWindowByNumber(window)) {
        top->SetIgnoresClose(ignore);
    }
}

void ResizeWindowClient(int window, int width, int height) {
    if (win32::TopWindow* top = win32::TopWindowByNumber(window)) {
        // SetWindowPos takes the size with the frame, so the wanted client size is converted
        // first.
        const SIZE outer = top->OuterSizeFor(width, height);
        SetWindowPos(top->Handle(), nullptr, 0, 0, outer.cx, outer.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MaximizeWindowById(int window) {
    if (HWND top = Top(window)) {
        ShowWindow(top, SW_MAXIMIZE);
    }
}

void RestoreWindowById(int window) {
    if (HWND top = Top(window)) {
        ShowWindow(top, SW_RESTORE);
    }
}

void BindSizeEvent(int window, void (*procedure)()) {
    if (win32::TopWindow* top = win32::TopWindowByNumber(window)) {
        top->BindSizeProcedure(procedure);
    }
}

}  // namespace platform
