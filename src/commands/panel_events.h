// The panels' reactions to their lists' reports and their three fields.
#pragma once

#include <string>
#include <vector>

#include "app/selection.h"
#include "app/state.h"

namespace vireo {

// Refreshes the panel's path, folder-name and count fields; a pair that is no panel changes
// nothing.
void UpdatePanelLabels(PanelPair panel);
// The last component of the folder part of a path ("C:\Users\Anne\Documents\" -> "Documents").
std::string FolderDisplayName(const std::string& path);
// "0 fichier", "1 fichier", "2 fichiers"...
std::string CountLabelText(long long n);

// The paths of the panel's walk, one entry per row, as a drag carries them.
std::vector<std::string> DragList(PanelPair panel);
void StartFileDrag(PanelPair panel);
void ShowPanelPopup(PanelPair panel);
// The same menu under the same rules, opened from the keyboard: at the list's focused row.
void ShowPanelPopupAtFocusedRow(PanelPair panel);

}  // namespace vireo
