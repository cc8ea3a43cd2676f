// What a text label shows of the program's text: its line breaks, and French wrapping rules.
#pragma once

#include <QFont>
#include <QString>
#include <string>

namespace platform::detail {

// The label's lines as the program wrote them ("\r" or "\r\n" ends a line), where wrapping at
// `width` pixels in `font` never starts a line with a colon, and keeps a colon together with
// the word before it and the rest of its line ("compilée :  le 13.07.2024") whenever that much
// fits on one line. Only spaces become no-break spaces; every other character stays.
QString LabelText(const std::string& text, const QFont& font, int width);

}  // namespace platform::detail
