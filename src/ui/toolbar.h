// Toolbar 17 of the main window.
#pragma once

#include <string>

namespace vireo {

// Appends the 21 buttons with their separators, pictures and tooltips.
void BuildToolbar(const std::string& profileName);

// Tooltip of button 18: "Afficher la sauvegarde du profil " + name.
std::string ProfileBackupToolTip(const std::string& profileName);

// Tooltips of button 19 while the left panel, or the right panel, is active.
std::string TogglePanelToolTip(bool rightPanelActive);

}  // namespace vireo
