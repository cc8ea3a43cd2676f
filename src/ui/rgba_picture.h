// A decoded picture as the toolkit layer takes it.
#pragma once

#include <cstdint>
#include <vector>

namespace vireo {

// Straight (not premultiplied) RGBA, 4 bytes per pixel, rows top to bottom.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace vireo
