/*
 * Converts between UTF-16 units and WTF-8 bytes without keeping state. ToUtf16 and IsWtf8 both
 * rely on DecodeAt and advance by the length it reports, where zero marks a malformed sequence:
 * the first then writes a replacement and moves one byte on, the second gives up. FromUtf16 joins
 * surrogate pairs itself and leaves the writing of bytes to AppendUtf8.
 */
#include "platform/files/wtf8.h"

#include "platform/files/utf8_append.h"

namespace platform::wtf8 {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsLead(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsTrail(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Expects a code point of at most 0x10FFFF, which DecodeAt ensures. U+10400 becomes D801 DC00; a
// lone surrogate goes out as the single unit it is.
void AppendUnits(std::u16string& out, char32_t code) {
    if (code >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(code);
    }
}

// The code point of the sequence starting at text[at], and its length; length 0 when no
// valid sequence starts there. Surrogates are accepted: that is what makes it WTF-8.
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Stays zero until the whole sequence has passed. Callers must test the length, not the code,
    // because a NUL byte is a valid character with code 0.
    length = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    std::size_t size = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop so that text[at + k] stays inside the view when the text ends
    // mid-sequence.
    if (text.size() - at < size) {
        return 0;
    }
    for (std::size_t k = 1; k < size; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (!IsContinuation(next)) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF) {
        return 0;
    }
    length = size;
    return code;
}

}  // namespace

std::string FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (IsLead(unit) && i + 1 < units.size() && IsTrail(units[i + 1])) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 0;
        const char32_t code = DecodeAt(text, at, length);
        if (length == 0) {
            out += kReplacement;
            // Only one byte is skipped, so each leftover byte is tried as a start of its own: E2
            // 82 41 gives two U+FFFD and then 'A'.
            ++at;
            continue;
        }
        AppendUnits(out, code);
        at += length;
    }
    return out;
}

bool IsWtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 0;
        // Only the length matters here. Each surrogate is judged by itself, so an encoded lead
        // followed by an encoded trail passes.
        DecodeAt(text, at, length);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace platform::wtf8
