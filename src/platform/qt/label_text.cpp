#include "platform/qt/label_text.h"

#include <QStringList>

#include "platform/dialogs.h"
#include "platform/qt/fonts.h"
#include "platform/qt/text.h"

namespace platform::detail {
namespace {

constexpr QChar kSpace = QLatin1Char(' ');
constexpr QChar kNoBreakSpace = QChar(0x00A0);
constexpr QChar kColon = QLatin1Char(':');

void JoinWithNoBreakSpaces(QString& line, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) {
        if (line[i] == kSpace) {
            line[i] = kNoBreakSpace;
        }
    }
}

void KeepColonTogether(QString& line, const QFont& font, int width) {
    const qsizetype colon = line.lastIndexOf(kColon);
    if (colon < 0) {
        return;
    }
    // The spaces before a colon never take a line break.
    qsizetype wordEnd = colon;
    while (wordEnd > 0 && line[wordEnd - 1] == kSpace) {
        --wordEnd;
    }
    JoinWithNoBreakSpaces(line, wordEnd, colon);
    // The word before the colon, the colon and what follows it go on one line when they fit.
    qsizetype wordStart = wordEnd;
    while (wordStart > 0 && !line[wordStart - 1].isSpace()) {
        --wordStart;
    }
    if (LineWidth(font, line.mid(wordStart)) <= width) {
        JoinWithNoBreakSpaces(line, wordStart, line.size());
    }
}

}  // namespace

QString LabelText(const std::string& text, const QFont& font, int width) {
    QStringList lines = ToQt(TextForDisplay(text)).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        KeepColonTogether(line, font, width);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace platform::detail
