// What the backup tools' windows share: where they take the user in the main window.
#pragma once

#include <string>

namespace vireo {

// Shows the folder that holds `path` in the left panel with the row of `path` the only one
// selected and focused, the left panel active and the main window in front: where a version or
// a search result is, for the user to go on from there.
void ShowItemInLeftPanel(const std::string& path);

// Opens window `window` owned by the main window, sizeable, closed by Escape, with controls
// created in it from now on; an open one is only brought forward (false: nothing to build).
bool OpenToolWindow(int window, int clientWidth, int clientHeight, const std::string& title);

// From a background work's thread: queues the WorkDone event of `work` (ids::kCompareWork...),
// which leads the user-interface thread to take the work's result.
void PostWorkDone(int work);

}  // namespace vireo
