/*
 * Keeps the program's pictures as RGBA bytes and makes system bitmaps and icons from them when
 * first asked. A picture's number is its position in one shared list, counted from 1, and the
 * lookups go through PictureOf, which gives null for an unknown number. The list owns the handles
 * given out, so callers must not delete them, and ReleaseImages ends them all together.
 */
#include "platform/images.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/layer.h"
#include "platform/win32/lifetime.h"
#include "platform/win32/picture_bits.h"

namespace platform {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom
    // Made on first use, owned here until the toolkit ends.
    win32::UniqueBitmap bitmap;
    win32::UniqueIcon icon;
    // The side, in pixels, for which `cellIcon` was last made.
    int iconCell = 0;
    win32::UniqueIcon cellIcon;
};

std::vector<Picture>& Pictures() {
    static std::vector<Picture> pictures;
    return pictures;
}

// The pointer leads into the list, and adding a picture may move the list's elements, so it must
// not be kept across CreateImageFromRgba.
Picture* PictureOf(ImageHandle image) {
    auto& pictures = Pictures();
    if (image <= 0 || image > static_cast<int>(pictures.size())) {
        return nullptr;
    }
    Picture& picture = pictures[static_cast<std::size_t>(image - 1)];
    return picture.rgba.empty() ? nullptr : &picture;
}

}  // namespace

ImageHandle CreateImageFromRgba(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        return 0;
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    // Copies four bytes for each pixel, 24 for a 2 by 3 picture, so the caller's buffer may go
    // afterwards.
    picture.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    Pictures().push_back(std::move(picture));
    return static_cast<ImageHandle>(Pictures().size());
}

bool IsImage(ImageHandle image) {
    return PictureOf(image) != nullptr;
}

int ImageWidth(ImageHandle image) {
    const Picture* picture = PictureOf(image);
    return picture ? picture->width : 0;
}

int ImageHeight(ImageHandle image) {
    const Picture* picture = PictureOf(image);
    return picture ? picture->height : 0;
}

std::uint32_t ImagePixel(ImageHandle image, int x, int y) {
    const Picture* picture = PictureOf(image);
    if (picture == nullptr || x < 0 || y < 0 || x >= picture->width || y >= picture->height) {
        return 0;
    }
    // Rows follow each other without padding: in a picture 10 wide, x = 3, y = 2 starts at byte (2
    // * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4];
    // Reorders to alpha, red, green, blue from the top byte down: bytes 10 20 30 FF (hex) give
    // 0xFF102030. Outside the picture the answer is 0, the same as a fully transparent black
    // pixel.
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

namespace win32 {

HBITMAP BitmapOf(ImageHandle image) {
    Picture* picture = PictureOf(image);
    if (picture == nullptr) {
        return nullptr;
    }
    if (!picture->bitmap) {
        picture->bitmap.reset(
            PremultipliedBitmap(picture->width, picture->height, picture->rgba.data()));
    }
    return picture->bitmap.get();
}

HICON IconOf(ImageHandle image) {
    Picture* picture = PictureOf(image);
    if (picture == nullptr) {
        return nullptr;
    }
    if (!picture->icon) {
        picture->icon.reset(IconFromRgba(picture->width, picture->height, picture->rgba.data()));
    }
    return picture->icon.get();
}

HICON CellIconOf(ImageHandle image, int cell) {
    Picture* picture = PictureOf(image);
    if (picture == nullptr || cell <= 0) {
        return nullptr;
    }
    // Only the last size is kept. Asking for 32 after 16 destroys the 16-pixel icon, so a handle
    // from the earlier call is no longer valid.
    if (!picture->cellIcon || picture->iconCell != cell) {
        std::vector<std::uint8_t> fitted(static_cast<std::size_t>(cell) * cell * 4);
        ScaleIntoCell(picture->width, picture->height, picture->rgba.data(), cell, fitted.data());
        picture->cellIcon.reset(IconFromRgba(cell, cell, fitted.data()));
        picture->iconCell = cell;
    }
    return picture->cellIcon.get();
}

void ReleaseImages() {
    Pictures().clear();
}

}  // namespace win32
}  // namespace platform
