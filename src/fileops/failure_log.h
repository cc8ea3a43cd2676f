// How the file operations leave the cause of each failure they report in the log, one line
// per message, written just before the message is shown (platform/log.h).
#pragma once

#include <string>

#include "platform/log.h"

namespace vireo {

// What the program refuses itself, before any system call.
inline constexpr char kRefusedDriveList[] = "the panel shows the drive list, which is no folder";
inline constexpr char kRefusedWholeDrive[] = "the item is a whole drive";
inline constexpr char kRefusedIntoItself[] = "the target is the item itself or lies inside it";
inline constexpr char kRefusedNotPlainName[] = "the name is not a plain name inside the folder";
inline constexpr char kRefusedPlacedByThisWalk[] =
    "the target is an item this operation has just put there, under this name or one that its "
    "file system takes for it";

// True when `error` is 0; otherwise logs the step on `path` (and `target`) as failed for that
// error and returns false.
bool Succeeded(int error, platform::LogArea area, const char* operation, const std::string& path,
               const std::string& target = std::string());

// Logs the step as refused for `reason`; false, the step's outcome.
bool Refused(const char* reason, platform::LogArea area, const char* operation,
             const std::string& path, const std::string& target = std::string());

}  // namespace vireo
