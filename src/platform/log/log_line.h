// The text of a log line, the same on every system; only where it goes differs.
#pragma once

#include <string>

#include "platform/log.h"

namespace platform::log {

// Startup is the last area.
inline constexpr int kAreaCount = static_cast<int>(LogArea::Startup) + 1;

// The path between double quotes: valid UTF-8 as it is, every other byte and every control
// character as \xNN. Where a backslash can be part of a name (not on Windows, where it is the
// separator), it and the double quote are escaped too, so that no name reads as another.
std::string QuotedPath(const std::string& path);

// "<operation> \"<path>\"[ to \"<target>\"]: <cause>".
std::string FailureLine(const std::string& operation, const std::string& path,
                        const std::string& target, const std::string& cause);

// Hands the finished line of `area` to the system's log (log_qt.cpp, win32/log_win32.cpp).
void WriteLine(LogArea area, const std::string& line);

}  // namespace platform::log
