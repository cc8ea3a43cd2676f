// The desktop file manager's D-Bus interface (org.freedesktop.FileManager1).
#pragma once

#include <QString>
#include <string>

namespace platform::shell {

// Asks the file manager to carry out `method` ("ShowFolders", "ShowItems",
// "ShowItemProperties") on the item at `path`. True when a file manager on the session bus took
// the request; false when there is no session bus, no file manager on it, or it answered with
// an error or not in time.
bool AskFileManager(const QString& method, const std::string& path);

}  // namespace platform::shell
