// The pictures compiled into the program, each a byte block exactly as its file is on disk.
// The blocks are generated at build time by cmake/EmbedPictures.cmake.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vireo {

struct EmbeddedPicture {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The block of picture `imageNumber`; {nullptr, 0} for a number that has no picture.
EmbeddedPicture FindEmbeddedPicture(int imageNumber);

}  // namespace vireo
