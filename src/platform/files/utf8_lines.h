// Splitting and decoding of text lines read as UTF-8, the way profile files are read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Index of the first CR or LF in `bytes` at or after `from`, std::string::npos when there is
// none.
std::size_t FindLineEnd(std::string_view bytes, std::size_t from = 0);

// Decodes one line into valid UTF-8: a byte that cannot begin a UTF-8 sequence (a lone
// continuation byte, or 11111xxx) becomes "?"; a sequence with bad continuation bytes, an
// overlong form, a surrogate or a value past U+10FFFF becomes U+FFFD. A byte-order mark is kept
// as U+FEFF.
std::string DecodeUtf8Line(std::string_view bytes);

// What TakeLine did to find a line, for the tests and the benchmark.
struct LineReadWork {
    std::int64_t bytesScanned = 0;  // bytes examined for a line end
    int fills = 0;                  // calls of `fill`
};

// Takes the next line out of `pending`, calling `fill` for more bytes while no complete line end
// is buffered (`fill` appends and returns false at the end of the file). "" once all is read.
// Each byte is examined once however many reads a line takes, so a long line costs time in
// proportion to its length. `work`, when given, adds up what was done.
std::string TakeLine(std::string& pending, const std::function<bool(std::string&)>& fill,
                     LineReadWork* work = nullptr);

}  // namespace platform
