// One UTF-8 sequence, as the profile reader and the file-name patterns take text apart.
#pragma once

#include <cstddef>

namespace platform {

enum class Utf8Status {
    Valid,
    CannotBegin,  // a lone continuation byte, or 11111xxx
    Broken,       // missing or bad continuation bytes, an overlong form, a surrogate, past U+10FFFF
};

struct Utf8Sequence {
    char32_t code;       // the character when valid
    std::size_t length;  // bytes taken: a broken sequence ends before its first bad byte
    Utf8Status status;
};

inline Utf8Sequence NextUtf8Sequence(const unsigned char* data, std::size_t size) {
    const unsigned char lead = data[0];
    if (lead < 0x80) {
        return {lead, 1, Utf8Status::Valid};
    }
    if ((lead & 0xC0) == 0x80 || lead >= 0xF8) {
        return {0, 1, Utf8Status::CannotBegin};
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const char32_t minimum = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= size || (data[k] & 0xC0) != 0x80) {
            return {0, k, Utf8Status::Broken};
        }
        code = (code << 6) | (data[k] & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {0, length, Utf8Status::Broken};
    }
    return {code, length, Utf8Status::Valid};
}

}  // namespace platform
