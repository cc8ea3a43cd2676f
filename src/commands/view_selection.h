// The active panel, the lists' display modes, select-all and deselect-all.
#pragma once

#include "app/state.h"

namespace vireo {

void ToggleActivePanel();
// `mode` is 0 to 3 (large icons, small icons, list, details); the check mark of the view-mode
// menu follows it.
void SetViewMode(PanelPair panel, int mode);
// Commands 13 to 16 of the view-mode menu.
void ShowLargeIcons(PanelPair panel);
void ShowSmallIcons(PanelPair panel);
void ShowList(PanelPair panel);
void ShowDetails(PanelPair panel);
void ShowViewModeMenu();
void SelectAllItems(PanelPair panel);
void DeselectAllItems(PanelPair panel);

}  // namespace vireo
