// Inside the Win32 toolkit layer: what a popup menu's owner window hands to the menus: the
// drawing and measuring of their owner-drawn items.
#pragma once

#include <windows.h>

namespace platform::win32 {

// True when the message was about a menu of the layer, with the answer in `result`.
bool HandleMenuOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace platform::win32
