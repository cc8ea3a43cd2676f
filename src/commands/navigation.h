// Commands that change the folder of the active panel, load another profile or open the help.
#pragma once

#include <QString>

#include "platform/files.h"

namespace vireo {

// Shows `folder` in the active panel's list and refreshes that panel's fields.
void ShowInActivePanel(const QString& folder);
void ShowProfileBackup();
void OpenOtherProfile();
void ChooseAndOpenFolder();
void OpenSpecialFolder(platform::KnownFolder folder);
void OpenHelpFile();

}  // namespace vireo
