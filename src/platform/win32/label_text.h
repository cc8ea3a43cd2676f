// Inside the Win32 toolkit layer: what a text label shows of the program's text: its line
// breaks, and the French wrapping rule around a colon.
#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

// The label's lines as the program wrote them ("\r", "\n" or "\r\n" ends a line), where the
// system's wrapping at the label's width in its font never starts a line with a colon, and
// keeps a colon together with the word before it and the rest of its line ("compilée :  le
// 13.07.2024") whenever that much fits on one line. Only spaces become no-break spaces.
std::wstring LabelText(const std::string& text, HWND label);

}  // namespace platform::win32
