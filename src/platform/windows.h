// Top-level windows, known by small numbers.
#pragma once

#include <string>

namespace platform {

enum WindowFlags : unsigned {
    kWindowSystemMenu = 1u << 0,  // title bar with close box
    kWindowMinimizeBox = 1u << 1,
    kWindowMaximizeBox = 1u << 2,
    kWindowSizeable = 1u << 3,
    kWindowCentered = 1u << 4,
    kWindowToolWindow = 1u << 5,  // small title bar, no system menu
    // Escape asks to close the window as its close box does (a CloseRequest), unless the
    // window delivers Escape to the program (DeliverKeyStrokes).
    kWindowClosedByEscape = 1u << 6,
};

// Pass as window number to have a free number chosen (progress windows).
inline constexpr int kAnyWindow = -1;

// Opens and shows a window with the given client size; returns its number, -1 on failure.
int OpenWindow(int window, int clientWidth, int clientHeight, const std::string& title,
               unsigned flags);
bool IsWindowOpen(int window);
// Opens a window as OpenWindow does, owned by the open window `owner`: it stays in front of
// its owner, is minimised and restored with it, has no task bar entry of its own and is closed
// with it (CloseWindowById of the owner). It is not modal: the owner keeps taking input.
// Returns -1 when `owner` is not open.
int OpenOwnedWindow(int window, int owner, int clientWidth, int clientHeight,
                    const std::string& title, unsigned flags);
// The window that owns `window`, -1 for none.
int WindowOwner(int window);
// Closes and destroys the window with its controls; nothing happens for an unknown number.
void CloseWindowById(int window);

void SetWindowTitle(int window, const std::string& title);
std::string WindowTitle(int window);
void SetWindowMinimumClientSize(int window, int width, int height);
int WindowClientWidth(int window);
int WindowClientHeight(int window);
void SetWindowEnabled(int window, bool enabled);
bool IsWindowEnabled(int window);
void SetWindowTopmost(int window, bool topmost);
bool IsWindowTopmost(int window);
void ActivateWindowById(int window);
void RepaintWindowNow(int window);
// For screen readers: the window only informs (a progress window). It is presented as an alert
// named by `message`, and announced at once.
void AnnounceWindow(int window, const std::string& message);
// A window that ignores close requests entirely (no CloseRequest event either).
void SetWindowIgnoresCloseRequests(int window, bool ignore);

// Resizes or maximises the window as the user would; used by tests and by nothing else.
void ResizeWindowClient(int window, int width, int height);
void MaximizeWindowById(int window);
void RestoreWindowById(int window);

// Binds `procedure` to the window's size event: it runs inside the window's own handling of
// every size change (not when minimised), whatever event loop is waiting.
void BindSizeEvent(int window, void (*procedure)());

}  // namespace platform
