// Inside the Win32 toolkit layer: the tables of top-level windows, controls and containers, as
// the layer's own parts use them beyond layer.h.
#pragma once

#include <windows.h>

namespace platform::win32 {

class TopWindow;

// The instance every window class of the layer is registered for.
HINSTANCE Instance();
// Registers a window class of the layer the first time it is asked for; false on failure.
bool EnsureWindowClass(const wchar_t* name, WNDPROC procedure, LPCWSTR cursor, HBRUSH background,
                       UINT style = 0);

void SetCurrentControlWindow(int window);
void PushContainer(HWND container);
void PopContainer();

// The top-level window of the layer that `window` is or lies in, nullptr when none.
TopWindow* TopWindowOf(HWND window);
TopWindow* TopWindowByNumber(int window);

// Ends every table: the windows with their controls, then the layer's shared font.
void DestroyAllWindows();
void ReleaseDefaultFont();

}  // namespace platform::win32
