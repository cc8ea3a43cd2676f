/*
 * Encodes RGBA pixels to a PNG in memory through libpng's simplified API, measuring first and
 * writing second.
 */
#include <png.h>

#include <cstring>

#include "support/png_file.h"

namespace testing_support {

std::vector<std::uint8_t> PngFile(int width, int height, const std::vector<std::uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only computes the size needed. The row stride of 0 means packed
    // rows, here width * 4 bytes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) {
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        return {};
    }
    out.resize(size);
    return out;
}

}  // namespace testing_support
