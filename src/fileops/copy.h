#pragma once

#include "app/state.h"

namespace vireo {

// Copies the selected items of the panel into a folder chosen by the user.
void CopySelection(PanelPair panel);

}  // namespace vireo
