// Pictures held by the toolkit, handed to controls by handle.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// Makes a picture from straight (not premultiplied) RGBA pixels, 4 bytes per pixel, rows top
// to bottom. Each call makes a new handle, also for identical pixels.
ImageHandle CreateImageFromRgba(int width, int height, const std::uint8_t* rgba);
bool IsImage(ImageHandle image);
int ImageWidth(ImageHandle image);
int ImageHeight(ImageHandle image);
// The pixel at (x, y) as 0xAARRGGBB; 0 outside the picture.
std::uint32_t ImagePixel(ImageHandle image, int x, int y);

}  // namespace platform
