// The one conversion between the system's UTF-16 names and the program's UTF-8 text on
// Windows. Names there are any sequence of 16-bit units, so the UTF-8 side is WTF-8: an
// unpaired surrogate is written as its own three-byte sequence and survives the round trip.
#pragma once

#include <string>
#include <string_view>

namespace platform::wtf8 {

// UTF-16 units to WTF-8: pairs become four-byte sequences, unpaired surrogates three bytes.
std::string FromUtf16(std::u16string_view units);

// WTF-8 to UTF-16 units. Three-byte surrogate sequences become those units (a lead followed by
// a trail one makes a pair again); a byte that starts no valid sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);

// True when every byte sequence of `text` is UTF-8 or an encoded surrogate: only such a text
// names something on Windows.
bool IsWtf8(std::string_view text);

#ifdef _WIN32
// The same on Windows' own wide strings, whose units are 16 bits.
inline std::string FromWide(std::wstring_view wide) {
    return FromUtf16({reinterpret_cast<const char16_t*>(wide.data()), wide.size()});
}
inline std::wstring ToWide(std::string_view text) {
    const std::u16string units = ToUtf16(text);
    return {reinterpret_cast<const wchar_t*>(units.data()), units.size()};
}
#endif

}  // namespace platform::wtf8
