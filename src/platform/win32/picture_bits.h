// Inside the Win32 toolkit layer: the system's forms of a picture given as straight RGBA
// pixels (4 bytes per pixel, rows top to bottom).
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/types.h"

namespace platform::win32 {

// A 32-bit top-down DIB section with premultiplied alpha (what AlphaBlend, image lists and
// menus take); nullptr on failure. The caller owns it.
HBITMAP PremultipliedBitmap(int width, int height, const std::uint8_t* rgba);

// An icon with the picture's alpha channel; nullptr on failure. The caller owns it.
HICON IconFromRgba(int width, int height, const std::uint8_t* rgba);

// The picture scaled (smoothly, keeping its aspect) and centred into a square cell of `cell`
// pixels with a transparent margin, as straight RGBA.
void ScaleIntoCell(int width, int height, const std::uint8_t* rgba, int cell, std::uint8_t* out);

// Picture `image` scaled into a square cell (the toolbar's and the menus' 16 x 16), as an icon
// made once and owned by the layer; nullptr for an unknown picture.
HICON CellIconOf(ImageHandle image, int cell);

}  // namespace platform::win32
