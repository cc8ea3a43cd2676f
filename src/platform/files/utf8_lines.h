// Splitting and decoding of text lines read as UTF-8, the way profile files are read.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Index of the first CR or LF in `bytes`, -1 when there is none.
qsizetype FindLineEnd(const QByteArray& bytes);

// Decodes one line: a byte that cannot begin a UTF-8 sequence (a lone continuation byte, or
// 11111xxx) becomes "?"; a sequence with bad continuation bytes, an overlong form, a surrogate
// or a value past U+10FFFF becomes U+FFFD. A byte-order mark is kept as U+FEFF.
QString DecodeUtf8Line(const QByteArray& bytes);

// Takes the next line out of `pending`, calling `fill` for more bytes while no complete line end
// is buffered (`fill` appends and returns false at the end of the file). "" once all is read.
QString TakeLine(QByteArray& pending, const std::function<bool(QByteArray&)>& fill);

}  // namespace platform
