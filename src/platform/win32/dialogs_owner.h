// Where the dialogs of the Win32 layer go: owned by the program's active window, and above a
// window kept on top (the busy window) so that a question never hides behind it.
#pragma once

#include <windows.h>

namespace platform::win32 {

// The program's active window; when the program is not in front, its window highest on the
// screen. nullptr when it shows none.
HWND DialogOwner();

// True while a window of the program that is kept above all others is shown.
bool TopmostWindowShown();

}  // namespace platform::win32
