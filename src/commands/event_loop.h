// The main event loop: one event at a time, dispatched by kind, source and sub-type.
#pragma once

namespace vireo {

// Runs until a close request of any window has been handled.
void MainEventLoop();

// Hands the event taken last (platform::CurrentEvent) to its handler. Returns false when the
// event was a close request, which ends the loop.
bool DispatchEvent();

}  // namespace vireo
