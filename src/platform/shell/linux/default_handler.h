// The desktop's default handlers (freedesktop MIME and URI-scheme associations, through GIO).
#pragma once

#include <string>

namespace platform::shell {

// The file:// address of a local path, its bytes percent-encoded (names that are not UTF-8
// included), without a trailing separator; "." and ".." resolved.
std::string FileUri(const std::string& path);

// Starts the application the desktop associates with `uri` (its MIME type for a file:// address,
// its scheme otherwise). True when that application was started; false when no application is
// associated or it could not be started.
bool LaunchDefaultHandler(const std::string& uri);
// The same telling why: 0 when started, otherwise the errno value that stands for GIO's error
// (ENOTSUP when no application is associated).
int LaunchDefaultHandlerError(const std::string& uri);

}  // namespace platform::shell
