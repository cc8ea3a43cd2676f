/*
 * Copies a name, replacing each character that would break or hide in a single line with escapes
 * of its bytes, and walks it one UTF-8 sequence at a time so that only whole decoded characters
 * are judged.
 */
#include "platform/filelist/shown_name.h"

#include <cstdio>

#include "platform/files/utf8_sequence.h"

namespace platform::filelist {
namespace {

bool BreaksTheLine(char32_t code) {
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    const bool separator = code == 0x2028 || code == 0x2029;
    return control || separator;
}

}  // namespace

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    const auto* data = reinterpret_cast<const unsigned char*>(name.data());
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Sequence sequence = NextUtf8Sequence(data + at, name.size() - at);
        // U+0085 is tested as one character but written byte by byte, as \xC2\x85; bytes that do
        // not decode are copied unchanged.
        if (sequence.status == Utf8Status::Valid && BreaksTheLine(sequence.code)) {
            for (std::size_t k = 0; k < sequence.length; ++k) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", data[at + k]);
                shown += escaped;
            }
        } else {
            shown.append(name, at, sequence.length);
        }
        at += sequence.length;
    }
    return shown;
}

}  // namespace platform::filelist
