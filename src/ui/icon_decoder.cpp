/*
 * Decodes an icon file held in memory into one RGBA picture with the top row first. ReadDirectory
 * checks the range of each image, then DecodeIcon picks the deepest image that has the size of the
 * first entry and hands it to the PNG decoder or to DecodeBitmap. Bounds are checked once, in
 * ReadDirectory and ReadLayout, and the pixel reads rely on those checks. A failure at any stage
 * gives an empty result, and no second image is tried.
 */
#include "ui/icon_decoder.h"

#include <algorithm>
#include <vector>

#include "ui/png_decoder.h"

namespace vireo {
namespace {

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::size_t kBitmapInfoHeader = 40;
constexpr std::uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};

// Every read goes through this view, which refuses anything outside the block.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Comparing with what remains avoids a sum that could wrap: in a block of 100 bytes, 20 bytes
    // at 90 fail because 20 > 100 - 90. The test of `at` must come first, or the subtraction
    // itself would wrap.
    bool Has(std::uint64_t at, std::uint64_t count) const {
        return at <= size_ && count <= size_ - at;
    }
    // The readers below do no check of their own; the caller must have established the range with
    // Has or from a checked entry. Values are put together low byte first, so the bytes 0x01 0x02
    // read as 0x0201.
    std::uint32_t U8(std::size_t at) const { return data_[at]; }
    std::uint32_t U16(std::size_t at) const { return U8(at) | (U8(at + 1) << 8); }
    std::uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    const std::uint8_t* At(std::size_t at) const { return data_ + at; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

struct Entry {
    int width = 0;
    int height = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The directory, each image's range checked against the block; nothing when one lies outside.
std::optional<std::vector<Entry>> ReadDirectory(const Bytes& bytes) {
    // The first field is reserved and must be 0; type 1 means icon, which turns cursor files (type
    // 2) away.
    if (!bytes.Has(0, kDirectoryHeader) || bytes.U16(0) != 0 || bytes.U16(2) != 1) {
        return std::nullopt;
    }
    const std::size_t count = bytes.U16(4);
    if (count == 0 || !bytes.Has(kDirectoryHeader, count * kDirectoryEntry)) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kDirectoryHeader + i * kDirectoryEntry;
        Entry entry;
        // A stored 0 means 256 pixels.
        entry.width = bytes.U8(at) == 0 ? 256 : static_cast<int>(bytes.U8(at));
        entry.height = bytes.U8(at + 1) == 0 ? 256 : static_cast<int>(bytes.U8(at + 1));
        entry.length = bytes.U32(at + 8);
        entry.offset = bytes.U32(at + 12);
        // One bad entry rejects the whole file, even if another image would have been chosen.
        // Later code can therefore rely on every entry lying inside the block.
        if (entry.length == 0 || !bytes.Has(entry.offset, entry.length)) {
            return std::nullopt;
        }
        entries.push_back(entry);
    }
    return entries;
}

bool IsPng(const Bytes& bytes, const Entry& entry) {
    if (entry.length < sizeof kPngSignature) {
        return false;
    }
    for (std::size_t i = 0; i < sizeof kPngSignature; ++i) {
        if (bytes.U8(entry.offset + i) != kPngSignature[i]) {
            return false;
        }
    }
    return true;
}

// Bits per pixel of an entry's image; 0 when its header cannot be read.
int DepthOf(const Bytes& bytes, const Entry& entry) {
    if (IsPng(bytes, entry)) {
        return 32;
    }
    if (entry.length < kBitmapInfoHeader) {
        return 0;
    }
    return static_cast<int>(bytes.U16(entry.offset + 14));
}

// The geometry of a bitmap image inside its entry, checked against the entry's length.
struct Layout {
    int width = 0;
    int height = 0;
    int depth = 0;
    std::size_t palette = 0;  // offset of the colour table
    std::size_t colours = 0;
    std::size_t pixels = 0;  // offset of the bottom row of colour pixels
    std::size_t pixelStride = 0;
    std::size_t mask = 0;  // offset of the bottom row of the AND mask; 0 when absent
    std::size_t maskStride = 0;
};

// The width and height come from the image's own header, not from the directory, and they decide
// the size of the decoded picture. The limits of 256 and 512 also keep the products below small.
std::optional<Layout> ReadLayout(const Bytes& bytes, const Entry& entry) {
    const std::size_t at = entry.offset;
    if (entry.length < kBitmapInfoHeader) {
        return std::nullopt;
    }
    const std::size_t headerSize = bytes.U32(at);
    const std::int32_t width = bytes.I32(at + 4);
    const std::int32_t doubledHeight = bytes.I32(at + 8);
    Layout layout;
    layout.depth = static_cast<int>(bytes.U16(at + 14));
    const std::uint32_t compression = bytes.U32(at + 16);
    const std::size_t coloursUsed = bytes.U32(at + 32);
    // The height counts the colour pixels and the mask together.
    if (headerSize < kBitmapInfoHeader || headerSize > entry.length || width <= 0 || width > 256 ||
        doubledHeight <= 0 || doubledHeight > 512 || doubledHeight % 2 != 0 || compression != 0) {
        return std::nullopt;
    }
    switch (layout.depth) {
        case 1:
        case 4:
        case 8:
            // A count of 0 stands for the full table, 256 colours at depth 8. More colours than
            // the depth can index are refused.
            layout.colours = coloursUsed == 0 ? std::size_t{1} << layout.depth : coloursUsed;
            if (layout.colours > (std::size_t{1} << layout.depth)) {
                return std::nullopt;
            }
            break;
        case 24:
        case 32:
            break;
        default:
            return std::nullopt;
    }
    layout.width = width;
    layout.height = doubledHeight / 2;
    const auto rows = static_cast<std::size_t>(layout.height);
    // The colour table follows the header at its declared size, which may exceed 40 bytes. Each
    // colour takes 4 bytes; at 24 and 32 bits the table is taken as empty, so the pixels start
    // right there.
    layout.palette = at + headerSize;
    layout.pixels = layout.palette + 4 * layout.colours;
    // Rows are padded to whole 32-bit units: 48 pixels at depth 4 are 192 bits, so (192 + 31) / 32
    // * 4 = 24 bytes. The mask has one bit per pixel, so the same row takes (48 + 31) / 32 * 4 = 8
    // bytes.
    layout.pixelStride = (static_cast<std::size_t>(width) * layout.depth + 31) / 32 * 4;
    layout.maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const std::size_t end = at + entry.length;
    const std::size_t colourEnd = layout.pixels + layout.pixelStride * rows;
    if (colourEnd > end) {
        return std::nullopt;
    }
    // A 32-bit image may lack the mask; the offset then stays 0, which no real mask can have since
    // it lies behind the header.
    if (colourEnd + layout.maskStride * rows <= end) {
        layout.mask = colourEnd;
    } else if (layout.depth != 32) {
        // Without alpha, the mask is the only word on transparency.
        return std::nullopt;
    }
    return layout;
}

// The leftmost pixel is the highest bit: x = 10 reads byte 1 with 0x80 >> 2 = 0x20. A set bit
// means transparent. The layout must have a mask, which ReadLayout guarantees for depths other
// than 32.
bool Masked(const Bytes& bytes, const Layout& layout, std::size_t sourceRow, int x) {
    const std::size_t at = layout.mask + sourceRow * layout.maskStride + x / 8;
    return (bytes.U8(at) & (0x80u >> (x % 8))) != 0;
}

// Blue, green, red of pixel x in a colour row, through the colour table for the paletted depths.
void ColourAt(const Bytes& bytes, const Layout& layout, std::size_t row, int x, std::uint8_t* rgb) {
    std::size_t at = 0;
    if (layout.depth >= 24) {
        at = row + static_cast<std::size_t>(x) * (layout.depth / 8);
    } else {
        const int perByte = 8 / layout.depth;
        const std::uint32_t byte = bytes.U8(row + x / perByte);
        // Leftmost pixels sit in the high bits: at depth 4, x = 4 and x = 5 share byte 2, with
        // shifts 8 - 4 * 1 = 4 and 8 - 4 * 2 = 0.
        const int shift = 8 - layout.depth * (x % perByte + 1);
        const std::size_t index = (byte >> shift) & ((1u << layout.depth) - 1);
        // An index past a short colour table reads as black rather than beyond the table.
        if (index >= layout.colours) {
            rgb[0] = rgb[1] = rgb[2] = 0;
            return;
        }
        at = layout.palette + 4 * index;
    }
    // The file stores blue first and the picture wants red first, so the order is reversed. The
    // alpha byte is left to the caller.
    rgb[0] = static_cast<std::uint8_t>(bytes.U8(at + 2));
    rgb[1] = static_cast<std::uint8_t>(bytes.U8(at + 1));
    rgb[2] = static_cast<std::uint8_t>(bytes.U8(at));
}

std::optional<RgbaPicture> DecodeBitmap(const Bytes& bytes, const Entry& entry) {
    const auto layout = ReadLayout(bytes, entry);
    if (!layout) {
        return std::nullopt;
    }
    RgbaPicture picture;
    picture.width = layout->width;
    picture.height = layout->height;
    picture.rgba.resize(static_cast<std::size_t>(layout->width) * layout->height * 4);
    bool anyAlpha = false;
    for (int y = 0; y < layout->height; ++y) {
        // Rows are stored bottom-up.
        const auto sourceRow = static_cast<std::size_t>(layout->height - 1 - y);
        const std::size_t row = layout->pixels + sourceRow * layout->pixelStride;
        for (int x = 0; x < layout->width; ++x) {
            std::uint8_t* out =
                &picture.rgba[(static_cast<std::size_t>(y) * layout->width + x) * 4];
            ColourAt(bytes, *layout, row, x, out);
            if (layout->depth == 32) {
                out[3] = static_cast<std::uint8_t>(bytes.U8(row + x * 4 + 3));
                // Whether the alpha means anything is known only after the last pixel, so the mask
                // is applied in a second pass.
                anyAlpha = anyAlpha || out[3] != 0;
            } else {
                out[3] = Masked(bytes, *layout, sourceRow, x) ? 0 : 255;
            }
        }
    }
    // A 32-bit image whose alpha is all zero was written by a tool that relied on the mask.
    if (layout->depth == 32 && !anyAlpha && layout->mask != 0) {
        for (int y = 0; y < layout->height; ++y) {
            const auto sourceRow = static_cast<std::size_t>(layout->height - 1 - y);
            for (int x = 0; x < layout->width; ++x) {
                picture.rgba[(static_cast<std::size_t>(y) * layout->width + x) * 4 + 3] =
                    Masked(bytes, *layout, sourceRow, x) ? 0 : 255;
            }
        }
    }
    // Fully transparent pixels become four zero bytes, whatever colour the file kept there. This
    // must follow the mask pass: before it, an image with all-zero alpha would lose its colours.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        if (picture.rgba[i + 3] == 0) {
            picture.rgba[i] = picture.rgba[i + 1] = picture.rgba[i + 2] = 0;
        }
    }
    return picture;
}

}  // namespace

std::size_t IconFileLength(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) {
        return 0;
    }
    const auto entries = ReadDirectory(Bytes(data, size));
    if (!entries) {
        return 0;
    }
    // Images may be stored in any order, so the end is the furthest one. With two entries the
    // directory ends at 6 + 2 * 16 = 38; images at 38 (1128 bytes) and 1166 (4264 bytes) give
    // 5430. The sum stays within the block because ReadDirectory checked it.
    std::size_t end = kDirectoryHeader + entries->size() * kDirectoryEntry;
    for (const Entry& entry : *entries) {
        end = std::max(end, entry.offset + entry.length);
    }
    return end;
}

std::optional<RgbaPicture> DecodeIcon(const std::uint8_t* data, std::size_t size) {
    // The file's own headers say where it ends; the block may not be shorter than that.
    const std::size_t length = IconFileLength(data, size);
    if (length == 0) {
        return std::nullopt;
    }
    const Bytes bytes(data, length);
    // This cannot be empty: the same directory was just read in IconFileLength, and the length
    // found there covers all its ranges.
    const std::vector<Entry> entries = *ReadDirectory(bytes);
    const Entry& first = entries.front();
    const Entry* chosen = nullptr;
    int chosenDepth = 0;
    // Only a strictly greater depth replaces the choice, so the earlier entry wins a tie. With
    // 16x16 at 8 bits, 32x32 at 32 and 16x16 at 32, the third is taken. The pointer refers into
    // `entries`, which must not change while it is used.
    for (const Entry& entry : entries) {
        if (entry.width != first.width || entry.height != first.height) {
            continue;
        }
        const int depth = DepthOf(bytes, entry);
        if (depth > chosenDepth) {
            chosen = &entry;
            chosenDepth = depth;
        }
    }
    if (chosen == nullptr) {
        return std::nullopt;
    }
    if (IsPng(bytes, *chosen)) {
        return DecodePng(bytes.At(chosen->offset), chosen->length);
    }
    return DecodeBitmap(bytes, *chosen);
}

}  // namespace vireo
