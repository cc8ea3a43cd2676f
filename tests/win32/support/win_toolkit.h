// What the Win32 toolkit layer's tests share: reading windows back through the system's own
// calls, and bounded waits.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace win_toolkit {

// The window's text as the system holds it.
std::wstring TextOf(HWND window);
RECT ClientAreaOf(HWND window);
// The window's place in its parent's client area.
RECT PlaceOf(HWND window);

// Lets the toolkit handle its messages until `done` holds or `milliseconds` have passed; true
// when it held.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000);

}  // namespace win_toolkit
