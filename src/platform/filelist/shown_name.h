// How both lists show a name: on one line, with its control characters visible. Only the shown
// text changes; the row keeps the name's own bytes, by which it is sorted and acted upon.
#pragma once

#include <string>
#include <string_view>

namespace platform::filelist {

// `name` (the system's bytes) with the bytes of each character that would not show on one line
// written as \xNN, as the log writes them: C0 and C1 control characters, DEL, the line and
// paragraph separators (a line feed is \x0A). Every other byte stays as it is; the fonts of
// both systems have no pictures for control characters.
std::string ShownName(std::string_view name);

}  // namespace platform::filelist
