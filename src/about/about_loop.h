// The About window's own event loop, nested inside the main loop's handling of command 38.
#pragma once

namespace vireo {

// Takes the events of every window until the About window is to be closed.
void RunAboutLoop();

}  // namespace vireo
