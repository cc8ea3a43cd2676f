#pragma once

#include "app/state.h"

namespace vireo {

// Copies the selected items of the panel into a folder chosen by the user, as the copy does,
// each file read back from the disk and compared with its original before it takes its place;
// the summary names the copies that failed and offers to try only those again.
void CopyAndVerify(PanelPair panel);

}  // namespace vireo
