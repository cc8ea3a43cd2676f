// The main event loop: one event at a time, dispatched by kind, source and sub-type.
#pragma once

namespace vireo {

// Runs until a close request of the main window has been handled; the backup tools' windows
// and work end with it.
void MainEventLoop();

// Hands the event taken last (platform::CurrentEvent) to its handler, then lets the backup
// tools follow (FollowBackupTools). Returns false when the event was a close request of a
// window other than the tools' (they close alone), which ends the loop.
bool DispatchEvent();

}  // namespace vireo
