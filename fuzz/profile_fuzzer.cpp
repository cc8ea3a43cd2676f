// The profile reader's line splitting on any bytes, delivered in reads of any size: the lines
// are the same whatever the reads, none holds a line end, and each is valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/utf8_lines.h"

namespace {

std::vector<std::string> Lines(std::string_view bytes, std::size_t readSize) {
    std::size_t at = 0;
    std::string pending;
    const auto fill = [&](std::string& buffer) {
        if (at >= bytes.size()) {
            return false;
        }
        const std::size_t take = std::min(readSize, bytes.size() - at);
        buffer.append(bytes.substr(at, take));
        at += take;
        return true;
    };
    std::vector<std::string> lines;
    // Every line end ends one line, and a line holds at least one byte between ends; one
    // more take reads "" at the end.
    for (std::size_t i = 0; i <= bytes.size() + 1; ++i) {
        lines.push_back(platform::TakeLine(pending, fill));
    }
    return lines;
}

bool IsValidUtf8(std::string_view text) {
    return platform::DecodeUtf8Line(text) == text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t readSize = 1 + data[0] % 17;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto whole = Lines(bytes, bytes.size() + 1);
    if (Lines(bytes, readSize) != whole) {
        std::abort();
    }
    for (const std::string& line : whole) {
        if (line.find_first_of("\r\n") != std::string::npos || !IsValidUtf8(line)) {
            std::abort();
        }
    }
    return 0;
}
