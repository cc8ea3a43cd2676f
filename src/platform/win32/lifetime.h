// Inside the Win32 toolkit layer: what each part holds until the toolkit ends, released by
// EndToolkit in an order where nothing still in use goes first.
#pragma once

namespace platform::win32 {

void ReleaseMenus();
void ReleaseToolbar();
void ReleaseFonts();
void ReleaseImages();

}  // namespace platform::win32
