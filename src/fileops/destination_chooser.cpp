#include "fileops/destination_chooser.h"

#include "app/ids.h"
#include "app/state.h"
#include "fileops/progress_window.h"
#include "fileops/selected_items.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/windows.h"

namespace vireo {
namespace {

constexpr char kChooserTitle[] = "Sélectionnez le répertoire de destination";

}  // namespace

std::string ChooseDestination(const std::string& sourceFolder) {
    const std::string start = LastDestinationFolder.empty() ? sourceFolder : LastDestinationFolder;
    return platform::ChooseFolder(kChooserTitle, start);
}

void WalkToChosenDestination(PanelPair panel, const std::string& progressText,
                             const std::string& doneTitle, const std::string& doneText,
                             const DestinationVisit& visit) {
    const std::string sourceFolder = platform::ControlText(panel.pathField);
    const std::string destination = ChooseDestination(sourceFolder);
    if (destination.empty()) {
        return;
    }
    CurrentProgressWindow = ShowProgressWindow(progressText);
    LastDestinationFolder = destination;
    platform::SetWindowEnabled(ids::kMainWindow, false);
    for (const WalkItem& item : SelectedItems(panel.list, sourceFolder)) {
        visit(sourceFolder, item, destination);
    }
    CloseProgressWindow(CurrentProgressWindow);
    platform::SetWindowEnabled(ids::kMainWindow, true);
    platform::ShowMessageBox(doneTitle, doneText, platform::MessageIcon::Information);
}

}  // namespace vireo
