// The active panel, the lists' display modes, select-all and deselect-all.
#pragma once

namespace vireo {

void ToggleActivePanel();
// `mode` is 0 to 3 (large icons, small icons, list, details).
void SetViewMode(int mode);
void ShowViewModeMenu();
void SelectAllItems();
void DeselectAllItems();

}  // namespace vireo
