// "Rechercher dans la sauvegarde": every name below the profile's backup folder, read in the
// background when the window opens, searched at each keystroke; or, with "Supprimés depuis", the backup's files
// that the live folder paired by the compare no longer has.
#pragma once

#include "app/state.h"

namespace vireo {

// Opens the search window (any panel: it searches the whole backup folder).
void SearchBackup(PanelPair panel);
// The field or the check box changed: the results follow.
void SearchTextChanged();
// Enter or a double click on a result: its folder in the left panel, its row selected.
void SearchResultsReport();
// The index's work has a result: searched at once for what was typed meanwhile.
void TakeSearchIndex();
// The compare shown changed (or ended): "Supprimés depuis" follows it.
void SearchFollowsComparison();
// The window's close box or Escape: it closes, and the names are read anew when it opens again.
void CloseBackupSearch();
// Stops the work and lets go of the index (the program ends).
void EndBackupSearch();

}  // namespace vireo
