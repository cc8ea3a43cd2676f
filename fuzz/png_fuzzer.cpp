// The PNG reader on arbitrary bytes: the length it finds stays inside the block, and a picture
// it returns has the pixels its size promises.
#include <cstdint>
#include <cstdlib>

#include "ui/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (vireo::PngLength(data, size) > size) {
        std::abort();
    }
    const auto picture = vireo::DecodePng(data, size);
    if (picture && picture->rgba.size() != std::size_t(picture->width) * picture->height * 4) {
        std::abort();
    }
    return 0;
}
