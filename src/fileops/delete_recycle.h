#pragma once

#include <string>

#include "app/state.h"

namespace vireo {

// Commands 4, 5, 10, 11, 29 and 30: the confirmation, the status text, then the operation.
void RunRemovalCommand(int command, PanelPair panel);
void DeleteSelection(int pathField, int list);
void RecycleSelection(int pathField, int list);
// Sends one item to the recycle bin; true when it got there.
bool RecyclePath(const std::string& path);

}  // namespace vireo
