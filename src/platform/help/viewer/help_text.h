// Texts as compiled help files store them.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform::help {

// UTF-8 when the bytes are valid UTF-8, else the Windows code page of Western languages, which
// Latin-1 stands for closely enough for titles, topic names and contents entries.
QString DecodeChmText(QByteArrayView bytes);

// Replaces the character references of HTML ("&amp;", "&#233;", "&#xE9;") by their
// characters, in one pass; a reference that names no character is kept as written.
QString DecodeCharacterReferences(QStringView text);

}  // namespace platform::help
