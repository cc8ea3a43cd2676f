#pragma once

#include "app/state.h"

namespace vireo {

// Moves the selected items of the panel into a folder chosen by the user.
void MoveSelection(PanelPair panel);
// Moves the files and folders of the drop just taken from the queue into the folder that the
// panel's list shows.
void DropMove(PanelPair panel);

}  // namespace vireo
