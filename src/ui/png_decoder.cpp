/*
 * Measures a PNG by walking its chunks, then lets the platform decode just that many bytes.
 * DecodePng calls PngLength first, so data with a wrong signature or cut-off chunks never reaches
 * the decoder, and bytes after IEND are left out.
 */
#include "ui/png_decoder.h"

#include <cstring>

#include "platform/png.h"

namespace vireo {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Far beyond any picture of the program; keeps a corrupt header from asking for gigabytes.
constexpr int kMaxSide = 4096;

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

}  // namespace

std::size_t PngLength(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < sizeof kSignature ||
        std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        return 0;
    }
    std::size_t at = sizeof kSignature;
    // Each chunk: 4-byte length, 4-byte type, the data, 4-byte CRC.
    while (size - at >= 12) {
        const std::uint32_t length = ReadBigEndian32(data + at);
        // `at` never exceeds size and the loop condition leaves at least 12 bytes, so neither
        // subtraction wraps. With size 100 and `at` 8, a length up to 80 is accepted.
        if (length > size - at - 12) {
            return 0;
        }
        const bool last = std::memcmp(data + at + 4, "IEND", 4) == 0;
        at += 12 + std::size_t{length};
        if (last) {
            return at;
        }
    }
    // The chunks ended without an IEND, so the file is incomplete.
    return 0;
}

std::optional<RgbaPicture> DecodePng(const std::uint8_t* data, std::size_t size) {
    const std::size_t length = PngLength(data, size);
    if (length == 0) {
        return std::nullopt;
    }
    platform::RgbaPixels pixels;
    if (!platform::DecodePngPixels(data, length, kMaxSide, pixels)) {
        return std::nullopt;
    }
    return RgbaPicture{pixels.width, pixels.height, std::move(pixels.rgba)};
}

}  // namespace vireo
