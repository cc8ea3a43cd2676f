// Where the program's text meets the Win32 calls: the one conversion between UTF-8 (names as
// WTF-8, so that a name holding an unpaired surrogate survives the round trip) and UTF-16.
#pragma once

#include <string>

namespace platform::win32 {

// UTF-16 of `text`; a byte sequence that is not WTF-8 becomes U+FFFD (see IsWtf8).
std::wstring Wide(const std::string& text);
// WTF-8 of `text`: UTF-8, with an unpaired surrogate written as its own three bytes.
std::string Narrow(const std::wstring& text);
// True when every byte sequence of `text` is UTF-8 or an encoded unpaired surrogate: only such
// a text names something on Windows.
bool IsWtf8(const std::string& text);

}  // namespace platform::win32
