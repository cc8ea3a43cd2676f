// One line in the log for each failure the user is told about, so that a report of the French
// message can be matched with its cause. On Linux each area is a logging category of the
// toolkit ("kv.copy", ...), on at warning level unless the user's logging rules turn it off, so
// the terminal or the journal carries the lines; on Windows each line goes to the debugger's
// output and to the standard error stream. Callable from any thread.
#pragma once

#include <string>

namespace platform {

enum class LogArea { Copy, Move, Delete, Recycle, Rename, Folder, Open, Profile, Help, Startup };

// "kv.copy", "kv.move", ...: the category, and the start of every line of the area.
const char* LogAreaName(LogArea area);

// The system's text for an error number of the services (errno on Linux, a Windows error code
// on Windows), followed by the number: "Device or resource busy (EBUSY, errno 16)".
std::string ErrorText(int error);

// "<operation> \"<path>\"[ to \"<target>\"]: <ErrorText(error)>". A path's bytes are shown as
// they are, except that bytes that are not UTF-8 and control characters are escaped (\xNN),
// so that every line stays one line of valid text.
void LogFailure(LogArea area, const std::string& operation, const std::string& path, int error);
void LogFailure(LogArea area, const std::string& operation, const std::string& path,
                const std::string& target, int error);

// The same line for what the program refuses itself, before any system call: `reason` in the
// place of the system's text.
void LogRefusal(LogArea area, const std::string& operation, const std::string& path,
                const std::string& reason);
void LogRefusal(LogArea area, const std::string& operation, const std::string& path,
                const std::string& target, const std::string& reason);

}  // namespace platform
