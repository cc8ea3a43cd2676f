/*
 * Defines the program-wide variables and sets them back to their initial values; a changed initial
 * value must be changed in ResetProgramState too.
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
std::shared_ptr<const backup::Comparison> CurrentComparison;

void ResetProgramState() {
    Profile = {};
    ProfileFolder.clear();
    ActivePanel = kLeftPanel;
    LastDestinationFolder.clear();
    CurrentProgressWindow = -1;
    IconSet.fill(0);
    FolderNameFont = 0;
    // Gives up this reference only: the comparison lives on while another shared_ptr holds it.
    CurrentComparison.reset();
}

}  // namespace vireo
