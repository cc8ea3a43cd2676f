/*
 * Converts RGBA bytes into the forms Windows draws: a premultiplied bitmap, an icon with colour
 * and mask, or a picture fitted into a square cell. Both bitmap forms go through Section, which
 * swaps red and blue and multiplies by alpha only on request. ScaleIntoCell works on plain memory,
 * and its output is again straight RGBA, so it can serve as input to the other two. Input rows run
 * from the top down without padding, four bytes a pixel.
 */
#include "platform/win32/picture_bits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/win32/handles.h"

namespace platform::win32 {
namespace {

constexpr int kChannels = 4;
// Pixels at least this opaque are drawn by whoever ignores the alpha channel.
constexpr std::uint8_t kMaskThreshold = 128;

BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A DIB section of the picture as BGRA, premultiplied or straight.
HBITMAP Section(int width, int height, const std::uint8_t* rgba, bool premultiply) {
    // Turns away empty sizes and null data for both public callers, which then return nullptr.
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        return nullptr;
    }
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        return bitmap;
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rgba + i * kChannels;
        const unsigned alpha = p[3];
        auto scaled = [&](std::uint8_t channel) {
            // Adding 127 rounds to the nearest value: 200 at alpha 127 gives 25527 / 255 = 100,
            // where plain division would give 99.
            return premultiply ? static_cast<std::uint8_t>((channel * alpha + 127) / 255) : channel;
        };
        out[i * kChannels + 0] = scaled(p[2]);
        out[i * kChannels + 1] = scaled(p[1]);
        out[i * kChannels + 2] = scaled(p[0]);
        out[i * kChannels + 3] = p[3];
    }
    // The pixels were written directly, past GDI, so its batched calls are finished before the
    // bitmap is handed on.
    GdiFlush();
    return bitmap;
}

// A monochrome mask, set where the picture is transparent.
HBITMAP Mask(int width, int height, const std::uint8_t* rgba) {
    // CreateBitmap expects rows padded to 16 bits: a width of 16 takes 2 bytes, 17 takes 4.
    const int stride = ((width + 15) / 16) * 2;  // rows of whole 16-bit words
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t alpha =
                rgba[(static_cast<std::size_t>(y) * width + x) * kChannels + 3];
            if (alpha < kMaskThreshold) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second
                // byte.
                bits[static_cast<std::size_t>(y) * stride + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return CreateBitmap(width, height, 1, 1, bits.data());
}

}  // namespace

HBITMAP PremultipliedBitmap(int width, int height, const std::uint8_t* rgba) {
    return Section(width, height, rgba, true);
}

HICON IconFromRgba(int width, int height, const std::uint8_t* rgba) {
    // Straight colours, because an icon's alpha is applied when it is drawn. This check also
    // protects Mask, which tests neither size nor pointer itself.
    UniqueBitmap colour(Section(width, height, rgba, false));
    if (!colour) {
        return nullptr;
    }
    UniqueBitmap mask(Mask(width, height, rgba));
    ICONINFO parts{};
    parts.fIcon = TRUE;
    parts.hbmColor = colour.get();
    parts.hbmMask = mask.get();
    // The system copies both bitmaps into the icon.
    return CreateIconIndirect(&parts);
}

void ScaleIntoCell(int width, int height, const std::uint8_t* rgba, int cell, std::uint8_t* out) {
    // The buffer must hold cell * cell * 4 bytes. Clearing it first leaves the margins, and the
    // whole cell on empty input, transparent.
    std::fill_n(out, static_cast<std::size_t>(cell) * cell * kChannels, std::uint8_t{0});
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        return;
    }
    // Keeping the aspect: the longer side fills the cell; a picture that fits stays as it is.
    const double scale = std::min(
        1.0, std::min(static_cast<double>(cell) / width, static_cast<double>(cell) / height));
    // A 100 by 40 picture in a cell of 16 has scale 0.16 and becomes 16 by 6, placed 5 rows down.
    // The lower bound of 1 keeps a very thin picture, such as 200 by 1, from vanishing.
    const int shownWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int shownHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    const int left = (cell - shownWidth) / 2;
    const int top = (cell - shownHeight) / 2;
    const double stepX = static_cast<double>(width) / shownWidth;
    const double stepY = static_cast<double>(height) / shownHeight;
    for (int y = 0; y < shownHeight; ++y) {
        for (int x = 0; x < shownWidth; ++x) {
            // The average of the source area the pixel covers, weighted by alpha so that
            // transparent pixels lend no colour.
            const double x0 = x * stepX, x1 = (x + 1) * stepX;
            const double y0 = y * stepY, y1 = (y + 1) * stepY;
            double sum[kChannels] = {};
            double area = 0;
            for (int sy = static_cast<int>(y0);
                 sy < std::min(height, static_cast<int>(std::ceil(y1))); ++sy) {
                const double cover_y = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0);
                     sx < std::min(width, static_cast<int>(std::ceil(x1))); ++sx) {
                    // Edge pixels count by the part covered: with a step of 6.25, x = 1 spans 6.25
                    // to 12.5, so column 6 weighs 0.75, columns 7 to 11 weigh 1 and column 12
                    // weighs 0.5.
                    const double cover =
                        cover_y * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const std::uint8_t* p =
                        rgba + (static_cast<std::size_t>(sy) * width + sx) * kChannels;
                    const double alpha = p[3] * cover;
                    sum[0] += p[0] * alpha;
                    sum[1] += p[1] * alpha;
                    sum[2] += p[2] * alpha;
                    sum[3] += alpha;
                    area += cover;
                }
            }
            std::uint8_t* q =
                out + (static_cast<std::size_t>(top + y) * cell + left + x) * kChannels;
            // Colour is divided by the summed alpha, opacity by the area: an opaque red and a
            // fully transparent pixel in equal parts give pure red at alpha 128. With no alpha at
            // all the pixel stays zero, which also avoids a division by zero.
            if (sum[3] > 0) {
                for (int c = 0; c < 3; ++c) {
                    q[c] = static_cast<std::uint8_t>(
                        std::lround(std::clamp(sum[c] / sum[3], 0.0, 255.0)));
                }
                q[3] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(sum[3] / area, 0.0, 255.0)));
            }
        }
    }
}

}  // namespace platform::win32
