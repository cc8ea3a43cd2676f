// The PNG reader of the embedded pictures, over the platform's decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/rgba_picture.h"

namespace vireo {

// The PNG's length as its own chunks give it (signature to the end of IEND), or 0 when the
// chunks run past `size` or the data is no PNG.
std::size_t PngLength(const std::uint8_t* data, std::size_t size);

// The PNG held in data[0, size) as 8-bit RGBA with its alpha kept; nothing when the data is
// not a complete, valid PNG.
std::optional<RgbaPicture> DecodePng(const std::uint8_t* data, std::size_t size);

}  // namespace vireo
