// The reader of the embedded icon files (the Windows icon format).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/rgba_picture.h"

namespace vireo {

// The icon file's length as its own headers give it (the end of its last image), or 0 when
// the headers are not an icon file's or an image lies beyond `size`.
std::size_t IconFileLength(const std::uint8_t* data, std::size_t size);

// The picture of the icon file held in data[0, size): the size of the file's first entry, in
// the deepest colour depth stored at that size; the other sizes are not used. 32-bit images
// keep their alpha, the others take it from the 1-bit mask. PNG-compressed images are read
// too. Nothing when the file is corrupt or truncated; nothing is read outside the block.
std::optional<RgbaPicture> DecodeIcon(const std::uint8_t* data, std::size_t size);

}  // namespace vireo
