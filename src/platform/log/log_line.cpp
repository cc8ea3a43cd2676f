/*
 * Puts together the text of each failure line and passes it on to the system's log. The short
 * forms of LogFailure and LogRefusal call their long forms with an empty target. A long form turns
 * its cause into text, has FailureLine join it to the quoted paths and gives the result to
 * WriteLine. Nothing here keeps state between calls, so they need no particular order.
 */
#include "platform/log/log_line.h"

#include <cstdio>

#include "platform/files/utf8_sequence.h"

namespace platform {
namespace log {
namespace {

#ifdef _WIN32
constexpr bool kBackslashInNames = false;
#else
constexpr bool kBackslashInNames = true;
#endif

// The buffer holds exactly the four characters and the closing null: a line feed, byte 0x0A,
// becomes \x0A.
void AppendEscapedByte(std::string& text, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    text += escaped;
}

}  // namespace

std::string QuotedPath(const std::string& path) {
    std::string text = "\"";
    const auto* data = reinterpret_cast<const unsigned char*>(path.data());
    std::size_t at = 0;
    // The loop ends because each branch moves `at` forward; the last one relies on a sequence
    // length of at least 1, for invalid bytes too.
    while (at < path.size()) {
        const unsigned char byte = data[at];
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscapedByte(text, byte);
            ++at;
            continue;
        }
        // Without this, a name holding the four characters \x0A would read like one holding a real
        // line feed; doubled, its backslash tells them apart.
        if (kBackslashInNames && (byte == '\\' || byte == '"')) {
            text += '\\';
            text += static_cast<char>(byte);
            ++at;
            continue;
        }
        const Utf8Sequence sequence = NextUtf8Sequence(data + at, path.size() - at);
        // C1 controls are no more printable than C0 ones.
        const bool control = sequence.code >= 0x80 && sequence.code < 0xA0;
        // U+0085, the bytes C2 85, is valid UTF-8 but a C1 control, so it comes out as \xC2\x85.
        if (sequence.status == Utf8Status::Valid && !control) {
            text.append(path, at, sequence.length);
        } else {
            for (std::size_t k = 0; k < sequence.length; ++k) {
                AppendEscapedByte(text, data[at + k]);
            }
        }
        at += sequence.length;
    }
    return text + '"';
}

std::string FailureLine(const std::string& operation, const std::string& path,
                        const std::string& target, const std::string& cause) {
    std::string line = operation + ' ' + QuotedPath(path);
    // An empty target means there is none, and the " to " part is left out.
    if (!target.empty()) {
        line += " to " + QuotedPath(target);
    }
    return line + ": " + cause;
}

}  // namespace log

const char* LogAreaName(LogArea area) {
    switch (area) {
        case LogArea::Copy:
            return "kv.copy";
        case LogArea::Move:
            return "kv.move";
        case LogArea::Delete:
            return "kv.delete";
        case LogArea::Recycle:
            return "kv.recycle";
        case LogArea::Rename:
            return "kv.rename";
        case LogArea::Folder:
            return "kv.folder";
        case LogArea::Open:
            return "kv.open";
        case LogArea::Profile:
            return "kv.profile";
        case LogArea::Help:
            return "kv.help";
        case LogArea::Startup:
            return "kv.startup";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new area lacks its case.
    return "kv";
}

void LogFailure(LogArea area, const std::string& operation, const std::string& path, int error) {
    LogFailure(area, operation, path, std::string(), error);
}

void LogFailure(LogArea area, const std::string& operation, const std::string& path,
                const std::string& target, int error) {
    log::WriteLine(area, log::FailureLine(operation, path, target, ErrorText(error)));
}

void LogRefusal(LogArea area, const std::string& operation, const std::string& path,
                const std::string& reason) {
    LogRefusal(area, operation, path, std::string(), reason);
}

void LogRefusal(LogArea area, const std::string& operation, const std::string& path,
                const std::string& target, const std::string& reason) {
    log::WriteLine(area, log::FailureLine(operation, path, target, "refused: " + reason));
}

}  // namespace platform
