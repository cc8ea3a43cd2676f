// PNG decoding through libpng's simplified API.
#include <png.h>

#include <cstring>

#include "platform/png.h"

namespace platform {

bool DecodePngPixels(const std::uint8_t* data, std::size_t size, int maxSide, RgbaPixels& out) {
    if (data == nullptr || size == 0) {
        return false;
    }
    png_image image;
    // libpng's simplified API expects a zeroed structure with its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size) == 0) {
        png_image_free(&image);
        return false;
    }
    const auto side = static_cast<png_uint_32>(maxSide);
    if (image.width == 0 || image.height == 0 || image.width > side || image.height > side) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // The size macro reads the format, so that is set first: 10 x 5 RGBA pixels need 200 bytes.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // Stride 0 means rows without padding. `out` is written only after this succeeds, so a failed
    // decode leaves it as it was.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace platform
