/*
 * Turns the bytes and character references of help files into text. DecodeChmText chooses the
 * encoding of raw bytes, and DecodeCharacterReferences replaces numeric references and a short
 * list of named ones in a single pass, leaving whatever it does not recognize as written.
 */
#include "platform/help/viewer/help_text.h"

#include <array>
#include <optional>

namespace platform::help {

namespace {

struct NamedReference {
    QStringView name;
    char16_t character;
};

constexpr std::array<NamedReference, 6> kNamedReferences{{
    {u"amp", u'&'},
    {u"lt", u'<'},
    {u"gt", u'>'},
    {u"quot", u'"'},
    {u"apos", u'\''},
    {u"nbsp", u'\u00a0'},
}};

// Longer digit runs name no character and would only overflow.
constexpr qsizetype kMostReferenceDigits = 8;
constexpr char32_t kLastCodePoint = 0x10ffff;

// These codes are halves of UTF-16 pairs and stand for no character alone.
bool IsSurrogate(char32_t code) {
    return code >= 0xd800 && code <= 0xdfff;
}

// The character of the numeric reference "#233" or "#xE9" (without '&' and ';').
std::optional<char32_t> NumericReference(QStringView body) {
    if (body.size() < 2 || body[0] != u'#') {
        return std::nullopt;
    }
    const bool hex = body[1] == u'x' || body[1] == u'X';
    // For "#xE9" the digits are "E9", read in base 16 as 233; "#233" gives the same code. A bare
    // "#x" leaves no digits and is refused.
    const QStringView digits = body.mid(hex ? 2 : 1);
    if (digits.isEmpty() || digits.size() > kMostReferenceDigits) {
        return std::nullopt;
    }
    bool ok = false;
    const uint code = digits.toUInt(&ok, hex ? 16 : 10);
    if (!ok || code == 0 || code > kLastCodePoint || IsSurrogate(code)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(code);
}

// The longest reference body worth looking at: "#x10FFFF" and the names above fit.
constexpr qsizetype kLongestReferenceBody = 2 + kMostReferenceDigits;

}  // namespace

QString DecodeChmText(QByteArrayView bytes) {
    // A lone byte E9 is not valid UTF-8, so the text is read as Latin-1, where it is é. Latin-1
    // has a character for every byte, so this fallback cannot fail.
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString DecodeCharacterReferences(QStringView text) {
    QString decoded;
    decoded.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype amp = text.indexOf(u'&', at);
        if (amp < 0) {
            decoded += text.mid(at);
            break;
        }
        decoded += text.mid(at, amp - at);
        // Only a short stretch after '&' is searched for ';', so the pass stays linear.
        const QStringView window = text.mid(amp + 1, kLongestReferenceBody + 1);
        const qsizetype semicolon = window.indexOf(u';');
        // With no ';' in reach the body is empty, which matches neither kind of reference.
        const QStringView body = semicolon < 0 ? QStringView() : window.first(semicolon);
        bool replaced = false;
        if (const std::optional<char32_t> code = NumericReference(body)) {
            decoded += QString::fromUcs4(&*code, 1);
            replaced = true;
        } else {
            for (const NamedReference& reference : kNamedReferences) {
                if (!body.isEmpty() && body == reference.name) {
                    decoded += QChar(reference.character);
                    replaced = true;
                    break;
                }
            }
        }
        if (replaced) {
            // Continues behind the ';', so output is not decoded again: "&amp;lt;" gives "&lt;".
            at = amp + 1 + semicolon + 1;
        } else {
            // Only the '&' is copied and the scan moves on by one, so "&&lt;" still gives "&<".
            decoded += u'&';
            at = amp + 1;
        }
    }
    return decoded;
}

}  // namespace platform::help
