// Commands that change the folder of a panel, load another profile or open the help.
#pragma once

#include <string>

#include "app/state.h"
#include "platform/files.h"

namespace vireo {

// Shows `folder` in the panel's list and refreshes that panel's fields.
void ShowInPanel(PanelPair panel, const std::string& folder);
void ShowProfileBackup(PanelPair panel);
// The chosen profile becomes the loaded one; its backup folder is shown in `panel`.
void OpenOtherProfile(PanelPair panel);
void ChooseAndOpenFolder(PanelPair panel);
void OpenSpecialFolder(PanelPair panel, platform::KnownFolder folder);
// Commands 34 to 37.
void OpenDocuments(PanelPair panel);
void OpenPictures(PanelPair panel);
void OpenVideos(PanelPair panel);
void OpenMusic(PanelPair panel);
void OpenHelpFile();

}  // namespace vireo
