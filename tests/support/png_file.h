// A PNG file of an RGBA picture, written by the system's own encoder (libpng on Linux, WIC on
// Windows), for tests of the program's readers.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// Rows top down, four bytes a pixel, alpha not premultiplied; empty when the encoder failed.
std::vector<std::uint8_t> PngFile(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace testing_support
