// Inside the Win32 toolkit layer: the fonts made by CreateFontHandle.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace platform::win32 {

// nullptr for 0 (the default font) and unknown handles.
HFONT FontOf(FontHandle font);

}  // namespace platform::win32
