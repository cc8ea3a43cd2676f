// Where the program's text meets Qt's: the one conversion between UTF-8 bytes and QString.
#pragma once

#include <QString>
#include <string>

namespace platform::detail {

// The program's UTF-8 text, or a name's bytes, as Qt shows them; bytes that are not UTF-8 show
// as U+FFFD. For showing only: what this returns never names a file.
QString ToQt(const std::string& text);
// Text typed or shown in Qt, as the program's UTF-8.
std::string FromQt(const QString& text);
// A path that Qt hands back (a chooser's answer) as the file system's bytes. Qt only knows names
// as text, so a component it showed with a replacement character is looked up in its folder: the
// one entry shown the same way is taken. Where none or several are, the text stays as Qt gave it.
std::string PathFromQt(const QString& path);

}  // namespace platform::detail
