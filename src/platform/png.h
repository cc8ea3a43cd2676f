// PNG pictures held in memory, decoded by the system's own means: libpng on Linux, the
// Windows Imaging Component on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, 4 bytes per pixel, rows top to bottom
};

// Decodes the PNG held in data[0, size) into 8-bit RGBA with its alpha kept. Pictures wider
// or taller than `maxSide` are refused before their pixels are decoded. False when the data
// is not a complete, valid PNG.
bool DecodePngPixels(const std::uint8_t* data, std::size_t size, int maxSide, RgbaPixels& out);

}  // namespace platform
