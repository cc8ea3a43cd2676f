#pragma once

namespace vireo {

// Moves the selected items of the panel into a folder chosen by the user.
void MoveSelection(int list, int pathField);
// Moves the files and folders of the drop just taken from the queue into the list's folder.
void DropMove(int list);

}  // namespace vireo
