/*
 * Defines the program-wide values, whose initial contents ResetProgramState assigns again one by
 * one, so a new variable or a changed initial value belongs in both places.
 */
#include "app/state.h"

namespace vireo {

BackupProfile Profile;
std::string ProfileFolder;
PanelPair ActivePanel = kLeftPanel;
std::string LastDestinationFolder;
int CurrentProgressWindow = -1;
std::array<platform::ImageHandle, ids::kImageSlots> IconSet{};
platform::FontHandle FolderNameFont = 0;

void ResetProgramState() {
    Profile = {};
    ProfileFolder.clear();
    ActivePanel = kLeftPanel;
    LastDestinationFolder.clear();
    CurrentProgressWindow = -1;
    IconSet.fill(0);
    FolderNameFont = 0;
}

}  // namespace vireo
