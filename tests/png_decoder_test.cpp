// The platform's PNG decoder (libpng on Linux, the system's WIC on Windows) on pictures made
// here by a minimal writer: stored deflate blocks, so no compressor is needed on either side.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds PNG files in memory and checks what the platform's decoder makes of them. The writer
// works from the inside out: pixel rows get their filter bytes, the rows are wrapped in a zlib
// stream, and each part goes into a chunk with its length and checksum. The tests then compare the
// decoded pixels with the ones written, or damage the file and expect a refusal. Inverting the
// checksum on entry and on return lets an earlier result be passed in as crc to continue it.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // 0 minus the low bit is either all ones or zero, so the polynomial is applied only
            // when the bit shifted out was 1.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void Put32(Bytes& out, std::uint32_t value) {
    // PNG stores its numbers with the highest byte first: 200 becomes 0, 0, 0, 200.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, while the checksum below covers the four type letters and
    // the data.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored blocks.
Bytes Stored(const Bytes& raw) {
    // The zlib header; read as one number, 0x7801 is 30721, a multiple of 31 as zlib demands.
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so even empty input gets the final block that a deflate stream
    // needs.
    do {
        // A stored block gives its length in 16 bits, so 65535 bytes is the most it can hold.
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        // The length goes out low byte first, followed by its complement, which lets the reader
        // check it.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
        at += length;
    } while (at < raw.size());
    // The Adler-32 sum is taken over the uncompressed bytes and closes the stream.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(out, (b << 16) | a);
    return out;
}

// colourType 6: RGBA, 4 bytes a pixel; 2: RGB, 3 bytes a pixel.
Bytes PngFile(int width, int height, int colourType, const Bytes& pixels) {
    const int channels = colourType == 6 ? 4 : 3;
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    // 8 bits a channel, the colour type, then zero for compression, filter method and interlacing.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(colourType), 0, 0, 0});
    Chunk(out, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its own filter byte, so a row takes width * channels + 1 bytes.
        raw.push_back(0);  // no filter
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * channels;
        raw.insert(raw.end(), row, row + width * channels);
    }
    Chunk(out, "IDAT", Stored(raw));
    Chunk(out, "IEND", {});
    return out;
}

// Three by two: opaque red, half-transparent green, fully transparent blue; then a grey row.
const Bytes kRgba = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,  255, 0,
                     10,  20, 30, 255, 40, 50,  60, 200, 70, 80, 90,  1};

TEST(PngDecoder, KeepsStraightAlpha) {
    const Bytes file = PngFile(3, 2, 6, kRgba);
    platform::RgbaPixels pixels;
    ASSERT_TRUE(platform::DecodePngPixels(file.data(), file.size(), 4096, pixels));
    EXPECT_EQ(pixels.width, 3);
    EXPECT_EQ(pixels.height, 2);
    // The fully transparent pixel keeps its colour too: the alpha is not premultiplied.
    EXPECT_EQ(pixels.rgba, kRgba);
}

TEST(PngDecoder, OpaqueWithoutAlphaChannel) {
    const Bytes rgb = {1, 2, 3, 4, 5, 6};
    const Bytes file = PngFile(2, 1, 2, rgb);
    platform::RgbaPixels pixels;
    ASSERT_TRUE(platform::DecodePngPixels(file.data(), file.size(), 4096, pixels));
    // Without an alpha channel in the file, the decoder fills in 255.
    EXPECT_EQ(pixels.rgba, (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
}

TEST(PngDecoder, LargePictureOverManyBlocks) {
    constexpr int kSide = 200;  // 160 KB of pixels: three stored blocks
    Bytes rgba;
    for (int i = 0; i < kSide * kSide; ++i) {
        // The four channels run at different rates, so a shifted or swapped block would show.
        // Pixel 300 is 44, 1, 52, 211, each value cut to its low byte.
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                     static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i)});
    }
    // With the filter bytes there are 200 * 801 = 160200 bytes, stored as blocks of 65535, 65535
    // and 29130.
    const Bytes file = PngFile(kSide, kSide, 6, rgba);
    platform::RgbaPixels pixels;
    ASSERT_TRUE(platform::DecodePngPixels(file.data(), file.size(), 4096, pixels));
    EXPECT_EQ(pixels.rgba, rgba);
}

TEST(PngDecoder, RefusesWhatIsNoCompletePicture) {
    const Bytes file = PngFile(3, 2, 6, kRgba);
    platform::RgbaPixels pixels;
    // The signature and the header chunk take 33 bytes, so 40 bytes keep only the first seven of
    // the IDAT chunk.
    EXPECT_FALSE(platform::DecodePngPixels(file.data(), 40, 4096, pixels)) << "cut in the data";
    // The limit of 2 is below the width of 3, though the file itself is complete.
    EXPECT_FALSE(platform::DecodePngPixels(file.data(), file.size(), 2, pixels)) << "too wide";
    Bytes notPng = file;
    notPng[1] = 'Q';
    EXPECT_FALSE(platform::DecodePngPixels(notPng.data(), notPng.size(), 4096, pixels));
    EXPECT_FALSE(platform::DecodePngPixels(nullptr, 0, 4096, pixels));
    // The same pixels object went through each refused call, so none of them may leave a partial
    // picture in it.
    EXPECT_TRUE(pixels.rgba.empty());
}

}  // namespace
