// The desktop file manager's D-Bus interface (org.freedesktop.FileManager1).
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace platform::shell {

// Asks the file manager to carry out `method` ("ShowFolders", "ShowItems",
// "ShowItemProperties") on the item at `path`, and waits for its answer on a worker while the
// windows repaint. True when a file manager on the session bus took the request; false when
// there is no session bus, no file manager on it, or it answered with an error or not in time.
bool AskFileManager(const QString& method, const std::string& path);

// What became of a request made without waiting.
enum class FileManagerOutcome {
    NotThere,  // no session bus, no file manager, or none that answered within the bound
    Refused,   // it answered the request with an error: it shows nothing
    Took,      // it took the request, or has not said no (it may still be busy showing it)
};

// Makes the same request without waiting: first asks, for at most `boundMs`, whether a file
// manager is there and answering at all, and only then hands it the request, so that one that
// answers late was never asked. `done` runs once on the UI thread, from its event loop.
void AskFileManagerWithoutWaiting(const QString& method, const std::string& path, int boundMs,
                                  std::function<void(FileManagerOutcome)> done);

// Requests made without waiting whose outcome is not known yet (tests).
int FileManagerRequestsInFlight();

}  // namespace platform::shell
