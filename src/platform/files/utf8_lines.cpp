#include "platform/files/utf8_lines.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

void Append(QString& out, char32_t code) {
    if (code >= 0x10000) {
        out += QChar(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        out += QChar(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
        out += QChar(static_cast<char16_t>(code));
    }
}

}  // namespace

qsizetype FindLineEnd(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n' || bytes.at(i) == '\r') {
            return i;
        }
    }
    return -1;
}

QString DecodeUtf8Line(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        int length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out += QChar(static_cast<char16_t>(lead));
            ++i;
            continue;
        }
        if (IsContinuation(lead) || lead >= 0xF8) {
            out += QLatin1Char('?');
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
        qsizetype next = i + 1;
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
            Append(out, kReplacement);
        } else {
            Append(out, code);
        }
        i = next;
    }
    return out;
}

QString TakeLine(QByteArray& pending, const std::function<bool(QByteArray&)>& fill) {
    bool endOfFile = false;
    qsizetype end = -1;
    for (;;) {
        end = FindLineEnd(pending);
        // A CR at the very end of the buffer may be the first half of CR LF.
        const bool crMayContinue =
            end >= 0 && pending.at(end) == '\r' && end + 1 == pending.size() && !endOfFile;
        if (end >= 0 && !crMayContinue) {
            break;
        }
        if (endOfFile || !fill(pending)) {
            endOfFile = true;
            if (end >= 0) {
                break;
            }
            const QString last = DecodeUtf8Line(pending);
            pending.clear();
            return last;
        }
    }
    const QString line = DecodeUtf8Line(pending.left(end));
    qsizetype next = end + 1;
    if (pending.at(end) == '\r' && next < pending.size() && pending.at(next) == '\n') {
        ++next;
    }
    pending.remove(0, next);
    return line;
}

}  // namespace platform
