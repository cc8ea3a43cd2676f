// The desktop's default handlers (freedesktop MIME and URI-scheme associations, through GIO).
#pragma once

#include <QString>

namespace platform::shell {

// The file:// address of a local path, percent-encoded, without a trailing separator.
QString FileUri(const QString& path);

// Starts the application the desktop associates with `uri` (its MIME type for a file:// address,
// its scheme otherwise). True when that application was started; false when no application is
// associated or it could not be started.
bool LaunchDefaultHandler(const QString& uri);

}  // namespace platform::shell
