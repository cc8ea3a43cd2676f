#include "platform/files/utf8_lines.h"

#include "platform/files/utf8_append.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t FindLineEnd(const std::string& bytes) {
    return bytes.find_first_of("\r\n");
}

std::string DecodeUtf8Line(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        int length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (IsContinuation(lead) || lead >= 0xF8) {
            out += '?';
            ++i;
            continue;
        }
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        }
        std::size_t next = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++next) {
            if (next >= size || !IsContinuation(data[next])) {
                complete = false;
                break;
            }
            code = (code << 6) | (data[next] & 0x3F);
        }
        // A broken sequence is replaced once and decoding resumes at the offending byte.
        if (!complete || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, code);
        }
        i = next;
    }
    return out;
}

std::string TakeLine(std::string& pending, const std::function<bool(std::string&)>& fill) {
    bool endOfFile = false;
    std::size_t end = std::string::npos;
    for (;;) {
        end = FindLineEnd(pending);
        // A CR at the very end of the buffer may be the first half of CR LF.
        const bool crMayContinue = end != std::string::npos && pending[end] == '\r' &&
                                   end + 1 == pending.size() && !endOfFile;
        if (end != std::string::npos && !crMayContinue) {
            break;
        }
        if (endOfFile || !fill(pending)) {
            endOfFile = true;
            if (end != std::string::npos) {
                break;
            }
            const std::string last = DecodeUtf8Line(pending);
            pending.clear();
            return last;
        }
    }
    const std::string line = DecodeUtf8Line(pending.substr(0, end));
    std::size_t next = end + 1;
    if (pending[end] == '\r' && next < pending.size() && pending[next] == '\n') {
        ++next;
    }
    pending.erase(0, next);
    return line;
}

}  // namespace platform
