// The window that owns whatever the shell's file operations show (a question, a progress), when
// they are called from a worker, which has no window of its own.
#pragma once

#include <windows.h>

namespace platform::win32 {

// The program's window kept on top (the busy window), else its window in front; null when it
// shows none. The shell's question then stands in front of what the program shows meanwhile,
// with the focus.
HWND ShellRequestOwner();

}  // namespace platform::win32
