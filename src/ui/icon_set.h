// The program's own pictures: decoded once at start-up into the IconSet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace vireo {

// The image numbers in the order they are loaded.
inline constexpr std::array<int, 22> kIconSetOrder{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                   11, 12, 13, 14, 15, 16, 17, 18, 30, 31, 32};

// Decodes every embedded picture and stores its handle in IconSet under its number; a
// picture that fails to decode leaves 0 there.
void LoadIconSet();

// A new handle for picture `imageNumber` held in data[0, size) (image 31 is a PNG, the others
// icon files); 0 when it cannot be decoded.
platform::ImageHandle DecodeEmbeddedPicture(int imageNumber, const std::uint8_t* data,
                                            std::size_t size);

}  // namespace vireo
