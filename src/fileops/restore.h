#pragma once

#include "app/state.h"

namespace vireo {

// Restores the selected items of the left panel, a backup's files and folders, into the folder
// the right panel shows, after a preview in which the user chooses what becomes of what exists
// there. Started from the right panel, it says where to choose instead.
void RestoreToOtherPanel(PanelPair panel);

}  // namespace vireo
