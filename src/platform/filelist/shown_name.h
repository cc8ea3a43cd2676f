// How both lists show a name: on one line, with its control characters visible. Only the shown
// text changes; the row keeps the name's own bytes, by which it is sorted and acted upon.
#pragma once

#include <string>
#include <string_view>

namespace platform::filelist {

// `name` (the system's bytes, UTF-8 or WTF-8 where it is text) with each control character made
// visible: C0 controls as their control pictures (a line feed as U+240A), DEL as U+2421, the
// characters that end a line (U+0085, U+2028, U+2029) as U+2424, the other C1 controls as
// U+FFFD. Every other byte stays as it is.
std::string ShownName(std::string_view name);

}  // namespace platform::filelist
