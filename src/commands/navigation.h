// Commands that change the folder of the active panel, load another profile or open the help.
#pragma once

#include <string>

#include "platform/files.h"

namespace vireo {

// Shows `folder` in the active panel's list and refreshes that panel's fields.
void ShowInActivePanel(const std::string& folder);
void ShowProfileBackup();
void OpenOtherProfile();
void ChooseAndOpenFolder();
void OpenSpecialFolder(platform::KnownFolder folder);
void OpenHelpFile();

}  // namespace vireo
