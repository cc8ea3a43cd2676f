// Toolbar 17 of the main window.
#pragma once

#include <QString>

namespace vireo {

// Appends the 21 buttons with their separators, pictures and tooltips.
void BuildToolbar(const QString& profileName);

// Tooltip of button 18: "Afficher la sauvegarde du profil " + name.
QString ProfileBackupToolTip(const QString& profileName);

// Tooltips of button 19 while the left panel, or the right panel, is active.
QString TogglePanelToolTip(bool rightPanelActive);

}  // namespace vireo
