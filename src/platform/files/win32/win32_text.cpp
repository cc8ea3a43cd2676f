/*
 * Converts text between WTF-8 and UTF-16 and checks whether a text is WTF-8. Wide and IsWtf8 both
 * step through the bytes with NextCode, so they agree on which sequences are malformed; Wide
 * replaces these and goes on, while IsWtf8 stops at the first. Narrow goes the other way, joining
 * surrogate pairs before it encodes them. No state is shared between calls.
 */
#include "platform/files/win32/win32_text.h"

#include "platform/files/utf8_append.h"

namespace platform::win32 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point (a surrogate included) starting at `i`, or kInvalid; `i` moves past it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

char32_t NextCode(const std::string& text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass 0x10FFFF, so these
    // bytes are refused as leads along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    std::size_t next = i + 1;
    for (int k = 1; k < length; ++k, ++next) {
        if (next >= text.size() || !IsContinuation(static_cast<unsigned char>(text[next]))) {
            // Stops at the offending byte without consuming it, since it may start a character: E2
            // 82 41 yields one kInvalid, then 'A'.
            i = next;
            return kInvalid;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
    }
    i = next;
    // The minimum catches overlong forms that the lead byte lets through, such as E0 80 80, which
    // decodes to 0, below 0x800.
    return code < minimum || code > 0x10FFFF ? kInvalid : code;
}

bool IsHighSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDBFF;
}
bool IsLowSurrogate(char32_t code) {
    return code >= 0xDC00 && code <= 0xDFFF;
}

}  // namespace

std::wstring Wide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = NextCode(text, i);
        if (code == kInvalid) {
            code = kReplacement;
        }
        if (code >= 0x10000) {
            // Ten bits go into each half: U+1F600 less 0x10000 is 0xF600, giving D83D and DE00.
            out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto unit = static_cast<char32_t>(text[i]);
        // Only a high unit directly followed by a low one is joined, and the low one is then
        // skipped. Any other surrogate is passed on alone.
        if (IsHighSurrogate(unit) && i + 1 < text.size() &&
            IsLowSurrogate(static_cast<char32_t>(text[i + 1]))) {
            const auto low = static_cast<char32_t>(text[++i]);
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool IsWtf8(const std::string& text) {
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = NextCode(text, i);
        // A surrogate pair written as two three-byte forms is not WTF-8: it is one character.
        if (code == kInvalid || (IsHighSurrogate(previous) && IsLowSurrogate(code))) {
            return false;
        }
        previous = code;
    }
    return true;
}

}  // namespace platform::win32
