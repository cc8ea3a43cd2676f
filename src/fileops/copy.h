#pragma once

namespace vireo {

// Copies the selected items of the panel into a folder chosen by the user.
void CopySelection(int list, int pathField);

}  // namespace vireo
