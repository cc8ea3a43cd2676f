#include "platform/files/utf8_lines.h"

#include "platform/files/utf8_append.h"
#include "platform/files/utf8_sequence.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The line before the end at `end`, taken out of `pending` with its end (CR LF counts as one).
std::string CutLine(std::string& pending, std::size_t end) {
    std::string line = DecodeUtf8Line(std::string_view(pending).substr(0, end));
    std::size_t next = end + 1;
    if (pending[end] == '\r' && next < pending.size() && pending[next] == '\n') {
        ++next;
    }
    pending.erase(0, next);
    return line;
}

}  // namespace

std::size_t FindLineEnd(std::string_view bytes, std::size_t from) {
    // Two searches for one byte each run far faster than one search for either byte; taken a
    // window at a time, a line end close by is found without reading far past it.
    constexpr std::size_t kWindow = 4096;
    for (std::size_t at = from; at < bytes.size(); at += kWindow) {
        const std::string_view window = bytes.substr(at, kWindow);
        const std::size_t lf = window.find('\n');
        const std::size_t cr = window.substr(0, lf).find('\r');
        const std::size_t end = cr != std::string_view::npos ? cr : lf;
        if (end != std::string_view::npos) {
            return at + end;
        }
    }
    return std::string::npos;
}

std::string DecodeUtf8Line(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        // Plain ASCII runs are copied as they are.
        std::size_t ascii = i;
        while (ascii < size && data[ascii] < 0x80) {
            ++ascii;
        }
        out.append(bytes.substr(i, ascii - i));
        i = ascii;
        if (i == size) {
            break;
        }
        const Utf8Sequence sequence = NextUtf8Sequence(data + i, size - i);
        switch (sequence.status) {
            case Utf8Status::Valid:
                out.append(bytes.substr(i, sequence.length));
                break;
            case Utf8Status::CannotBegin:
                out += '?';
                break;
            case Utf8Status::Broken:
                // Replaced once; decoding resumes at the offending byte.
                AppendUtf8(out, kReplacement);
                break;
        }
        i += sequence.length;
    }
    return out;
}

std::string TakeLine(std::string& pending, const std::function<bool(std::string&)>& fill,
                     LineReadWork* work) {
    LineReadWork unused;
    LineReadWork& done = work != nullptr ? *work : unused;
    bool more = true;  // the file may hold further bytes
    // No line end lies before `searched`: after a read only the new bytes are looked at.
    std::size_t searched = 0;
    for (;;) {
        const std::size_t end = FindLineEnd(pending, searched);
        const bool found = end != std::string::npos;
        done.bytesScanned +=
            static_cast<std::int64_t>((found ? end + 1 : pending.size()) - searched);
        // A CR as the last byte read may be the first half of CR LF.
        const bool lfMayFollow = more && found && end + 1 == pending.size() && pending[end] == '\r';
        if (found && !lfMayFollow) {
            return CutLine(pending, end);
        }
        if (!more) {
            std::string last = DecodeUtf8Line(pending);
            pending.clear();
            return last;
        }
        searched = found ? end : pending.size();
        ++done.fills;
        more = fill(pending);
    }
}

}  // namespace platform
