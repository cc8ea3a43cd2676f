/*
 * Entry points for renaming and creating folders; both take the panel by value.
 */
#pragma once

#include "app/state.h"

namespace vireo {

void RenameItem(PanelPair panel);
void NewFolder(PanelPair panel);

}  // namespace vireo
