// "Versions de ce fichier": every copy of the panel's chosen file across the sets of the
// profile's backup folder, looked for in the background and shown in a window of its own.
#pragma once

#include "app/state.h"

namespace vireo {

// For the panel's first selected file: a file inside a set of the backup folder, or a file of
// the live folder that the compare pairs with a folder of a set. Any other row says why it has
// no versions.
void ShowFileVersions(PanelPair panel);

// The window's actions on its chosen copy.
void OpenChosenVersion();
void ShowChosenVersionFolder();
void CopyChosenVersionToRightPanel();
// A report of the versions' table: Enter or a double click opens the copy.
void VersionsTableReport();
// The versions' work has a result: the window shows it.
void TakeFoundVersions();
// The window's close box or Escape: the window closes and the work still running stops.
void CloseFileVersions();
// Stops the work and lets go of everything (the program ends).
void EndFileVersions();

}  // namespace vireo
