// The icon and PNG readers on files made here, and the pictures the program carries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "platform/images.h"
#include "support/png_file.h"
#include "ui/embedded_pictures.h"
#include "ui/icon_decoder.h"
#include "ui/icon_set.h"
#include "ui/png_decoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Values are stored low byte first, as both the icon directory and the bitmap header need. Bits
// above the lowest 16 are dropped.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so the four bytes come out little-endian: 0x00FF8040 is written as 40 80 FF 00.
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Packs a pixel as 0xAARRGGBB, the form every expected colour in these tests takes. Rgba(10, 20,
// 230, 255) gives 0xFF0A14E6.
std::uint32_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// One image of a crafted icon file, described top-down as the decoder should return it.
struct TestImage {
    int width = 16;
    int height = 16;
    int depth = 32;
    // Pixel (x, y) as 0xAARRGGBB; for 32-bit the alpha is stored, otherwise it decides the mask
    // (alpha 0 is masked). Paletted depths store the index x % colours into `palette`.
    std::uint32_t (*pixel)(int x, int y) = nullptr;
    // Entries are 0xRRGGBB. Must not be empty for depths of 8 and below, since the index is taken
    // modulo its size, and must hold no more entries than the depth can index, or an index would
    // spill into the neighbouring pixel's bits.
    std::vector<std::uint32_t> palette;
    bool withMask = true;
    // When set, the mask follows this picture's alpha instead of `pixel`'s.
    std::uint32_t (*maskFrom)(int x, int y) = nullptr;
    Bytes png;  // when set, the image is stored PNG-compressed instead
};

// Leaves the mask on and taken from `pixel`; tests that need something else change `withMask`,
// `maskFrom` or `png` on the returned value.
TestImage Image(int width, int height, int depth, std::uint32_t (*pixel)(int, int),
                std::vector<std::uint32_t> palette = {}) {
    TestImage image;
    image.width = width;
    image.height = height;
    image.depth = depth;
    image.pixel = pixel;
    image.palette = std::move(palette);
    return image;
}

// The colour a test should expect before masking. Paletted images take their RGB from the same x %
// size index that BitmapImage stores, while the alpha still comes from `pixel`, because a palette
// entry carries none.
std::uint32_t PaletteColour(const TestImage& image, int x, int y) {
    if (image.depth > 8) {
        return image.pixel(x, y);
    }
    const std::uint32_t rgb = image.palette[x % image.palette.size()] & 0xFFFFFF;
    return rgb | (image.pixel(x, y) & 0xFF000000);
}

// Builds the body of an uncompressed image: a 40-byte header, the palette if there is one, the
// colour rows, then the one-bit mask rows. It must match PaletteColour in how it picks palette
// indices.
Bytes BitmapImage(const TestImage& image) {
    Bytes out;
    const std::size_t colours = image.depth <= 8 ? image.palette.size() : 0;
    // Rows are padded to a multiple of four bytes. 24 pixels at 1 bit give (24 + 31) / 32 * 4 = 4
    // bytes rather than 3; 16 pixels at 24 bits give exactly 48.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * image.depth + 31) / 32 * 4;
    const std::size_t maskStride = (static_cast<std::size_t>(image.width) + 31) / 32 * 4;
    Put32(out, 40);
    Put32(out, image.width);
    // In an icon the header's height counts the colour rows and the mask rows together, so a
    // 16-row image says 32. It stays doubled when `withMask` is false, which makes the mask look
    // promised but absent.
    Put32(out, image.height * 2);
    Put16(out, 1);
    Put16(out, image.depth);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    // The number of palette entries that follow. For 8-bit images it is smaller than 256 here, so
    // a decoder that assumed a full palette would start reading pixels too late.
    Put32(out, static_cast<std::uint32_t>(colours));
    Put32(out, 0);
    for (std::size_t i = 0; i < colours; ++i) {
        Put32(out, image.palette[i] & 0xFFFFFF);
    }
    // Bitmap rows are stored bottom row first, while `pixel` counts y from the top.
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.pixel(x, y);
            if (image.depth >= 24) {
                const int n = image.depth / 8;
                for (int c = 0; c < n; ++c) {
                    // Shifting up from the low byte writes blue, green, red and, at 32 bits only,
                    // alpha. At 24 bits the loop stops after three bytes, so the alpha reaches the
                    // file only through the mask.
                    row[x * n + c] = static_cast<std::uint8_t>(p >> (8 * c));
                }
            } else {
                const int perByte = 8 / image.depth;
                const auto index = static_cast<std::uint32_t>(x % image.palette.size());
                // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 shifts
                // by 4 and x = 1 by 0; at 8 bits the shift is 0 for each pixel.
                row[x / perByte] |= index << (8 - image.depth * (x % perByte + 1));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    if (image.withMask) {
        for (int y = image.height - 1; y >= 0; --y) {
            Bytes row(maskStride);
            for (int x = 0; x < image.width; ++x) {
                const auto maskSource = image.maskFrom ? image.maskFrom : image.pixel;
                // A set mask bit means the pixel is transparent. Only alpha 0 sets it, so a partly
                // transparent pixel counts as shown.
                if ((maskSource(x, y) >> 24) == 0) {
                    // The highest bit is the leftmost pixel: x = 9 sets 0x40 in the second byte.
                    row[x / 8] |= 0x80 >> (x % 8);
                }
            }
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

// Lays out a whole file: the 6-byte header, one 16-byte entry per image, then the bodies in the
// same order. The bodies are built first because each entry states its body's length and offset.
Bytes IconFile(const std::vector<TestImage>& images) {
    Bytes out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(images.size()));
    std::vector<Bytes> bodies;
    for (const TestImage& image : images) {
        // A PNG body replaces the bitmap entirely, so `pixel` may be null for such an image.
        bodies.push_back(image.png.empty() ? BitmapImage(image) : image.png);
    }
    // The first body starts right after the directory: with three images that is 6 + 48 = 54.
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The entry has one byte for each side, and a side of 256 is written as 0.
        out.push_back(static_cast<std::uint8_t>(images[i].width % 256));
        out.push_back(static_cast<std::uint8_t>(images[i].height % 256));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, images[i].depth);
        Put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        Put32(out, static_cast<std::uint32_t>(offset));
        // Bodies follow one another without gaps, so the last one ends exactly at the end of the
        // file. The length and truncation tests rely on this.
        offset += bodies[i].size();
    }
    for (const Bytes& body : bodies) {
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

// The decoded picture holds bytes in the order red, green, blue, alpha, top row first; this
// repacks them to compare with Rgba values. The caller must keep x and y inside the picture, as
// nothing is checked here.
std::uint32_t PixelOf(const vireo::RgbaPicture& picture, int x, int y) {
    const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    return Rgba(p[0], p[1], p[2], p[3]);
}

// Solid colours that tell the images of one file apart.
std::uint32_t Red(int, int) {
    return Rgba(200, 0, 0, 255);
}
std::uint32_t Green(int, int) {
    return Rgba(0, 200, 0, 255);
}
std::uint32_t Blue(int, int) {
    return Rgba(0, 0, 200, 255);
}
std::uint32_t Grey(int, int) {
    return Rgba(90, 90, 90, 255);
}
// Alpha that changes along the row and colours that change down the column.
std::uint32_t Ramp(int x, int y) {
    // Within 16 by 16 no channel wraps: alpha runs from 0 at x = 0 to 17 * 15 = 255 at x = 15.
    // Column 0 is therefore fully transparent yet still has a colour stored.
    return Rgba(static_cast<std::uint8_t>(16 * y), 40, static_cast<std::uint8_t>(255 - 16 * x),
                static_cast<std::uint8_t>(17 * x));
}
// Every third pixel masked.
std::uint32_t Holes(int x, int y) {
    // Masked pixels are 0 in colour as well as alpha, so a decoded picture can be compared with
    // this function directly.
    return (x + y) % 3 == 0 ? 0
                            : Rgba(static_cast<std::uint8_t>(10 * x), 100,
                                   static_cast<std::uint8_t>(10 * y), 255);
}

const std::vector<std::uint32_t> kPalette16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

Bytes PngFile(int width, int height, const std::vector<std::uint8_t>& rgba) {
    Bytes file = testing_support::PngFile(width, height, rgba);
    // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that returns
    // a value.
    EXPECT_FALSE(file.empty()) << "the encoder failed";
    return file;
}

// A 20x10 picture: opaque blue, with a fully transparent top-left corner and half-transparent
// bottom row.
std::vector<std::uint8_t> CornerPicture() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The corner is tested first, so its 3 by 3 pixels are fully transparent; row 9 gets
            // 128 and the remaining pixels 255.
            const std::uint8_t alpha = (x < 3 && y < 3) ? 0 : (y == 9 ? 128 : 255);
            // The transparent pixels keep the colour 10, 20, 230, which lets the PNG tests see
            // whether colour under alpha 0 survives decoding.
            rgba.insert(rgba.end(), {10, 20, 230, alpha});
        }
    }
    return rgba;
}

std::optional<vireo::RgbaPicture> Decode(const Bytes& file) {
    return vireo::DecodeIcon(file.data(), file.size());
}

// ----- which image of a file is kept -------------------------------------------------------

struct ChoiceCase {
    const char* name;
    std::vector<TestImage> images;
    int width;
    int height;
    std::uint32_t colour;  // pixel (0, 0) of the image that must be kept
};

// Lets the test framework print a failing case by its name rather than as a dump of its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class IconChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Each image of a case has one solid colour, so the colour at two opposite corners tells which
// image was kept, even when several have the same size.
TEST_P(IconChoice, KeepsTheFirstSizeInItsDeepestDepth) {
    const ChoiceCase& c = GetParam();
    const auto picture = Decode(IconFile(c.images));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    EXPECT_EQ(picture->rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
    EXPECT_EQ(PixelOf(*picture, 0, 0), c.colour);
    EXPECT_EQ(PixelOf(*picture, c.width - 1, c.height - 1), c.colour);
}

// The first entry fixes the size, and the greatest depth among entries of that size wins. In the
// third case the 16 by 16 images are 24, 32 and 24 bits deep, so the blue 32-bit one is kept
// although the green one comes first and the red one is larger. Sizes must agree in both
// directions: 16 by 14 is not 16 by 16. Case names become test names, so they must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, IconChoice,
    ::testing::Values(
        ChoiceCase{"LargestFirst",
                   {Image(32, 32, 32, Red), Image(24, 24, 32, Green), Image(16, 16, 32, Blue)},
                   32,
                   32,
                   Red(0, 0)},
        ChoiceCase{"SmallestFirst",
                   {Image(16, 16, 32, Blue), Image(24, 24, 32, Green), Image(32, 32, 32, Red)},
                   16,
                   16,
                   Blue(0, 0)},
        ChoiceCase{"DeepestOfTheFirstSizeNotTheFirstEntry",
                   {Image(16, 16, 24, Green), Image(32, 32, 32, Red), Image(16, 16, 32, Blue),
                    Image(16, 16, 24, Grey)},
                   16,
                   16,
                   Blue(0, 0)},
        ChoiceCase{
            "DeeperImagesOfOtherSizesIgnored",
            {Image(24, 24, 8, Grey, {0x5A5A5A}), Image(24, 24, 24, Green), Image(16, 16, 32, Red)},
            24,
            24,
            Green(0, 0)},
        ChoiceCase{"SixteenByFourteen",
                   {Image(16, 14, 24, Red), Image(16, 16, 32, Blue)},
                   16,
                   14,
                   Red(0, 0)},
        ChoiceCase{"OnlyEntry256", {Image(256, 256, 32, Grey)}, 256, 256, Grey(0, 0)}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// ----- pixels and transparency -------------------------------------------------------------

TEST(IconPixels, ThirtyTwoBitKeepsItsAlpha) {
    const auto picture = Decode(IconFile({Image(16, 16, 32, Ramp)}));
    ASSERT_TRUE(picture);
    for (int y = 0; y < 16; ++y) {
        // Starts at 1 because column 0 has alpha 0 while Ramp still gives it a colour; that column
        // is checked on its own below.
        for (int x = 1; x < 16; ++x) {
            ASSERT_EQ(PixelOf(*picture, x, y), Ramp(x, y)) << x << "," << y;
        }
        // Fully transparent pixels carry no colour.
        EXPECT_EQ(PixelOf(*picture, 0, y), 0u);
    }
}

TEST(IconPixels, TwentyFourBitTakesTransparencyFromTheMask) {
    // The height of 14 differs from the width, so swapped sides or a wrongly halved height would
    // show.
    const auto picture = Decode(IconFile({Image(16, 14, 24, Holes)}));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->height, 14);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(PixelOf(*picture, x, y), Holes(x, y)) << x << "," << y;
        }
    }
}

TEST(IconPixels, ThirtyTwoBitWithoutAlphaFallsBackOnTheMask) {
    // Alpha all zero: only the mask says which pixels show.
    const auto noAlpha = [](int x, int y) { return Holes(x, y) & 0xFFFFFF; };
    TestImage image = Image(16, 16, 32, noAlpha);
    // Without this the mask would follow the all-zero alpha and hide every pixel, leaving nothing
    // to tell the fallback apart from an empty picture.
    image.maskFrom = Holes;
    const auto picture = Decode(IconFile({image}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(PixelOf(*picture, 0, 0), 0u);
    // Holes has alpha 255 here, so the pixel must come out opaque although the file stores 0 for
    // it.
    EXPECT_EQ(PixelOf(*picture, 1, 0), Holes(1, 0));
}

// A 32-bit image can do without its mask, since its own alpha says what shows. A 24-bit image has
// no other source of transparency, so decoding must fail rather than return an opaque picture.
TEST(IconPixels, MaskMayBeMissingOnlyWhenAlphaIsStored) {
    TestImage withAlpha = Image(16, 16, 32, Ramp);
    withAlpha.withMask = false;
    const auto picture = Decode(IconFile({withAlpha}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(PixelOf(*picture, 5, 5), Ramp(5, 5));
    TestImage noAlpha = Image(16, 16, 24, Holes);
    noAlpha.withMask = false;
    EXPECT_FALSE(Decode(IconFile({noAlpha})));
}

TEST(IconPixels, PalettedDepthsReadIndicesAndMask) {
    for (const int depth : {1, 4, 8}) {
        SCOPED_TRACE(depth);
        // One bit can index only two entries. The 8-bit case uses 16 as well, which tests a
        // palette shorter than the depth allows.
        const std::size_t colours = depth == 1 ? 2 : 16;
        const std::vector<std::uint32_t> palette(kPalette16.begin(), kPalette16.begin() + colours);
        // 24 pixels wide: the mask and 1-bit rows need padding to 32 bits.
        const TestImage image = Image(24, 24, depth, Holes, palette);
        const auto picture = Decode(IconFile({image}));
        ASSERT_TRUE(picture);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                // A masked pixel must come out as 0, not as its palette colour with alpha 0.
                const std::uint32_t expected =
                    Holes(x, y) == 0 ? 0u : (PaletteColour(image, x, y) | 0xFF000000);
                ASSERT_EQ(PixelOf(*picture, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(IconPixels, PngCompressedImageIsRead) {
    // No pixel function is needed, as the PNG body set below is stored instead of a bitmap.
    TestImage image = Image(20, 10, 32, nullptr);
    image.png = PngFile(20, 10, CornerPicture());
    const auto picture = Decode(IconFile({image}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 20);
    // Compares the transparent corner's colour too: the PNG path keeps it, whereas 32-bit bitmap
    // pixels with alpha 0 come out as 0.
    EXPECT_EQ(picture->rgba, CornerPicture());
}

// ----- damaged files -----------------------------------------------------------------------

TEST(IconDamage, EveryTruncationFailsAndTheWholeFileWorks) {
    // The kept image is the first one, so most of the later cuts leave its data whole. They must
    // fail all the same: the decoder has to check that every entry's body lies inside the file.
    const Bytes file = IconFile(
        {Image(24, 24, 32, Ramp), Image(16, 16, 24, Holes), Image(16, 16, 4, Holes, kPalette16)});
    ASSERT_TRUE(Decode(file));
    EXPECT_EQ(vireo::IconFileLength(file.data(), file.size()), file.size());
    for (std::size_t length = 0; length < file.size(); ++length) {
        // A copy of exactly `length` bytes, so a read past its end is caught by the sanitizer.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_FALSE(vireo::DecodeIcon(cut.data(), cut.size())) << length;
        ASSERT_EQ(vireo::IconFileLength(cut.data(), cut.size()), 0u) << length;
    }
}

TEST(IconDamage, BytesAfterTheFileAreNotPartOfIt) {
    Bytes file = IconFile({Image(16, 16, 32, Red)});
    const std::size_t length = file.size();
    // Trailing bytes must neither be counted in the length nor stop the file from decoding.
    file.resize(length + 100, 0xEE);
    EXPECT_EQ(vireo::IconFileLength(file.data(), file.size()), length);
    EXPECT_TRUE(Decode(file));
}

// One overwrite of a valid file. `value` is written low byte first and cut to `width` bytes.
struct Damage {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int width;  // how many bytes to overwrite, 1, 2 or 4
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class IconCorruption : public ::testing::TestWithParam<Damage> {};

// Offsets into a one-image file: 6-byte header, one 16-byte entry, then the bitmap header.
constexpr std::size_t kEntry = 6;
// 6 + 16, which holds only while the file has a single entry.
constexpr std::size_t kInfo = 22;

TEST_P(IconCorruption, Fails) {
    const Damage& d = GetParam();
    Bytes file = IconFile({Image(16, 16, 8, Holes, kPalette16)});
    // Shows that the undamaged file decodes, so a failure below comes from the overwritten field
    // alone.
    ASSERT_TRUE(Decode(file));
    for (int i = 0; i < d.width; ++i) {
        file[d.at + i] = static_cast<std::uint8_t>(d.value >> (8 * i));
    }
    EXPECT_FALSE(Decode(file));
}

// Inside the entry, offset 8 is the body's length and 12 its position; inside the bitmap header, 4
// is the width, 8 the doubled height, 14 the depth, 16 the compression and 32 the palette count.
// The true body is 40 + 64 + 256 + 64 = 424 bytes, so a length of 100 ends before the pixels
// begin. The offset 0xFFFFFFF0 plus 424 would wrap in 32 bits and seem to fit, so it also tests
// how the sum is done.
INSTANTIATE_TEST_SUITE_P(
    Headers, IconCorruption,
    ::testing::Values(
        Damage{"Reserved", 0, 1, 2}, Damage{"CursorType", 2, 2, 2}, Damage{"NoEntries", 4, 0, 2},
        Damage{"MoreEntriesThanFit", 4, 300, 2},
        Damage{"OffsetPastEnd", kEntry + 12, 0xFFFFFFF0u, 4},
        Damage{"LengthPastEnd", kEntry + 8, 0x7FFFFFFFu, 4}, Damage{"LengthZero", kEntry + 8, 0, 4},
        Damage{"LengthTooShortForPixels", kEntry + 8, 100, 4},
        Damage{"InfoSizeHuge", kInfo, 0xFFFF, 4}, Damage{"InfoSizeSmall", kInfo, 12, 4},
        Damage{"WidthZero", kInfo + 4, 0, 4}, Damage{"WidthNegative", kInfo + 4, 0xFFFFFFF0u, 4},
        Damage{"WidthTooWide", kInfo + 4, 4000, 4}, Damage{"HeightOdd", kInfo + 8, 31, 4},
        Damage{"HeightHuge", kInfo + 8, 8000, 4}, Damage{"DepthUnknown", kInfo + 14, 7, 2},
        Damage{"Compressed", kInfo + 16, 1, 4}, Damage{"PaletteTooLarge", kInfo + 32, 300, 4}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(IconDamage, AnyOneByteChangeIsSurvived) {
    // Whatever the decoder makes of it, a damaged byte must never make it read outside the file.
    const Bytes file = IconFile({Image(16, 16, 4, Holes, kPalette16), Image(16, 16, 32, Ramp)});
    // Covers the header and both entries (38 bytes), then the first image's bitmap header (40) and
    // its 16-colour palette (64): 142 positions, ending just before the first pixel row.
    for (std::size_t at = 0; at < 6 + 2 * 16 + 40 + 64; ++at) {
        for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
            Bytes damaged = file;
            damaged[at] = value;
            const auto picture = Decode(damaged);
            // Either outcome is accepted, as some changes leave a valid file. A picture that is
            // returned must still have a buffer matching its stated sides.
            if (picture) {
                EXPECT_EQ(picture->rgba.size(),
                          static_cast<std::size_t>(picture->width) * picture->height * 4);
            }
        }
    }
}

// Failure of DecodeEmbeddedPicture shows as handle 0. Both an icon number and the logo's number
// are tried, because the logo is stored as a PNG and the others as icon files.
TEST(IconDamage, NoDataFails) {
    EXPECT_FALSE(vireo::DecodeIcon(nullptr, 100));
    EXPECT_EQ(vireo::DecodeEmbeddedPicture(ids::kImgCopy, nullptr, 100), 0);
    const Bytes junk(64, 0x42);
    EXPECT_EQ(vireo::DecodeEmbeddedPicture(ids::kImgCopy, junk.data(), junk.size()), 0);
    EXPECT_EQ(vireo::DecodeEmbeddedPicture(ids::kImgLogo, junk.data(), junk.size()), 0);
}

// ----- PNG ---------------------------------------------------------------------------------

TEST(PngDecoder, KeepsAlpha) {
    const Bytes file = PngFile(20, 10, CornerPicture());
    const auto picture = vireo::DecodePng(file.data(), file.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 20);
    EXPECT_EQ(picture->height, 10);
    EXPECT_EQ(picture->rgba, CornerPicture());
}

TEST(PngDecoder, TruncatedOrDamagedFails) {
    Bytes file = PngFile(20, 10, CornerPicture());
    EXPECT_EQ(vireo::PngLength(file.data(), file.size()), file.size());
    // Even a cut that loses only the last byte of the closing chunk must fail.
    for (std::size_t length = 0; length < file.size(); ++length) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_FALSE(vireo::DecodePng(cut.data(), cut.size())) << length;
    }
#ifndef _WIN32  // the checksums are libpng's to check: WIC as Wine has it takes a bad one
    // A broken checksum in the header chunk.
    file[29] ^= 0xFF;
    // Byte 29 is the first checksum byte: 8 bytes of signature, 4 of length, 4 of chunk type and
    // 13 of header data come before it.
    EXPECT_FALSE(vireo::DecodePng(file.data(), file.size()));
#endif
    EXPECT_FALSE(vireo::DecodePng(nullptr, 10));
}

TEST(PngDecoder, HandleKeepsTheTransparentCorner) {
    const Bytes file = PngFile(20, 10, CornerPicture());
    const platform::ImageHandle handle =
        vireo::DecodeEmbeddedPicture(ids::kImgLogo, file.data(), file.size());
    ASSERT_NE(handle, 0);
    EXPECT_EQ(platform::ImageWidth(handle), 20);
    // Only the alpha is compared, so the test does not depend on what colour a handle keeps under
    // a transparent pixel.
    EXPECT_EQ(platform::ImagePixel(handle, 0, 0) >> 24, 0u);
    // Pixel (10, 5) lies outside the corner and above the last row, so it is opaque: 10, 20, 230
    // is 0A 14 E6 in hex.
    EXPECT_EQ(platform::ImagePixel(handle, 10, 5), 0xFF0A14E6u);
}

// ----- the program's own pictures ----------------------------------------------------------

class IconSetTest : public ::testing::Test {
protected:
    // The reset comes first so that each test sees only handles made by its own load, whatever
    // earlier tests left in the program state.
    void SetUp() override {
        vireo::ResetProgramState();
        vireo::LoadIconSet();
    }
    void TearDown() override { vireo::ResetProgramState(); }
};

// `number` is both the index into IconSet and the number FindEmbeddedPicture takes.
struct PictureSize {
    int number;
    int width;
    int height;
};

// The size kept for each picture: the first entry of multi-size icons, not the nearest to 16.
const PictureSize kSizes[] = {
    {0, 16, 16},  {1, 16, 16},  {2, 16, 16},    {3, 16, 16},  {4, 16, 16},  {5, 16, 16},
    {6, 16, 14},  {7, 16, 16},  {8, 16, 16},    {9, 32, 32},  {10, 24, 24}, {11, 16, 16},
    {12, 16, 16}, {13, 24, 24}, {14, 16, 16},   {15, 24, 24}, {16, 16, 16}, {17, 16, 16},
    {18, 16, 16}, {30, 16, 16}, {31, 247, 197}, {32, 16, 16}};

TEST_F(IconSetTest, EveryPictureDecodesAtItsSize) {
    for (const PictureSize& s : kSizes) {
        SCOPED_TRACE(s.number);
        const platform::ImageHandle handle = vireo::IconSet[s.number];
        ASSERT_NE(handle, 0);
        EXPECT_EQ(platform::ImageWidth(handle), s.width);
        EXPECT_EQ(platform::ImageHeight(handle), s.height);
    }
    // The gap in the numbering: these slots must stay 0 and have no embedded data, which also
    // catches a picture loaded into the wrong slot.
    for (int number = 19; number <= 29; ++number) {
        EXPECT_EQ(vireo::IconSet[number], 0) << number;
        EXPECT_EQ(vireo::FindEmbeddedPicture(number).data, nullptr) << number;
    }
}

TEST_F(IconSetTest, BlocksAreTheFilesAndEndWhereTheirHeadersSay) {
    // The test needs KV_SOURCE_DIR to name the source tree, and fails rather than being skipped
    // when it is unset.
    const char* source = std::getenv("KV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    for (const int number : vireo::kIconSetOrder) {
        SCOPED_TRACE(number);
        const vireo::EmbeddedPicture block = vireo::FindEmbeddedPicture(number);
        ASSERT_NE(block.data, nullptr);
        const bool png = number == ids::kImgLogo;
        const std::size_t length = png ? vireo::PngLength(block.data, block.size)
                                       : vireo::IconFileLength(block.data, block.size);
        // The length worked out from the file's own headers must use up the whole block, so no
        // padding or stray bytes were embedded with it.
        EXPECT_EQ(length, block.size);
        std::string name = std::to_string(number);
        // One-digit numbers get a leading zero: 6 reads image-06.ico.
        name = "/resources/pictures/image-" + std::string(name.size() < 2 ? "0" : "") + name +
               (png ? ".png" : ".ico");
        std::ifstream in(std::string(source) + name, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A file that
        // cannot be opened reads as empty, so the comparison below fails for it.
        const Bytes onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(Bytes(block.data, block.data + block.size), onDisk);
    }
}

TEST_F(IconSetTest, TheTwoEmblemsAreOneFileButTwoHandles) {
    const vireo::EmbeddedPicture a = vireo::FindEmbeddedPicture(ids::kImgEmblem);
    const vireo::EmbeddedPicture b = vireo::FindEmbeddedPicture(ids::kImgEmblemAbout);
    // Must be a fatal check, as the memcmp below reads a.size bytes from both blocks.
    ASSERT_EQ(a.size, b.size);
    EXPECT_EQ(std::memcmp(a.data, b.data, a.size), 0);
    const platform::ImageHandle first = vireo::IconSet[ids::kImgEmblem];
    const platform::ImageHandle second = vireo::IconSet[ids::kImgEmblemAbout];
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    // Equal contents must not lead to a shared handle; the pixel loop then shows that the two
    // still hold the same picture.
    EXPECT_NE(first, second);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(platform::ImagePixel(first, x, y), platform::ImagePixel(second, x, y));
        }
    }
}

TEST_F(IconSetTest, LogoIsTransparentAroundTheCard) {
    const platform::ImageHandle logo = vireo::IconSet[ids::kImgLogo];
    ASSERT_NE(logo, 0);
    EXPECT_EQ(platform::ImagePixel(logo, 0, 0) >> 24, 0u);
    // The last pixel of a 247 by 197 picture, opposite the corner checked above.
    EXPECT_EQ(platform::ImagePixel(logo, 246, 196) >> 24, 0u);
    // A point within the card must be fully opaque, so a picture that is transparent all over does
    // not pass.
    EXPECT_EQ(platform::ImagePixel(logo, 123, 40) >> 24, 255u);
}

}  // namespace
