// What the address opener hands the shell for a link's target.
#pragma once

#include <string>

namespace platform::win32 {

// An address with a scheme ("https://...", "mailto:...") as it is written, slashes and all;
// an existing file's path in the system's form (backslashes); "" for anything else (a bare
// word would otherwise be looked up on the search path and started).
std::wstring ShellAddressText(const std::string& target);

}  // namespace platform::win32
