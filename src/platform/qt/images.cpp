/*
 * Copies raw RGBA bytes into images kept by the registry, and answers questions about them by
 * handle. Handle 0 reports a refused input.
 */
#include "platform/images.h"

#include "platform/qt/registry.h"

namespace platform {

ImageHandle CreateImageFromRgba(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        return 0;
    }
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        // Source rows are packed: at width 10, row 2 starts at byte 80.
        std::copy_n(rgba + static_cast<std::size_t>(y) * width * 4, width * 4, image.scanLine(y));
    }
    return detail::RegisterImage(image);
}

bool IsImage(ImageHandle image) {
    return !detail::ImageOf(image).isNull();
}

int ImageWidth(ImageHandle image) {
    return detail::ImageOf(image).width();
}

int ImageHeight(ImageHandle image) {
    return detail::ImageOf(image).height();
}

std::uint32_t ImagePixel(ImageHandle image, int x, int y) {
    const QImage picture = detail::ImageOf(image);
    if (!picture.valid(x, y)) {
        return 0;
    }
    // Returned as 0xAARRGGBB, not in the input's byte order.
    return picture.pixel(x, y);
}

}  // namespace platform
