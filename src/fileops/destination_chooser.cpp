#include "fileops/destination_chooser.h"

#include "app/ids.h"
#include "app/state.h"
#include "fileops/long_call.h"
#include "fileops/progress_window.h"
#include "fileops/selected_items.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/filelist.h"
#include "platform/keys.h"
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
    // The disabled main window loses its keyboard focus; the control that had it gets it back,
    // so that the next key acts on the panel the user is in.
    const int focused = platform::FocusedControl();
    DestinationWalk walk;
    walk.sourceFolder = platform::ControlText(panel.pathField);
    walk.destination = ChooseDestination(walk.sourceFolder);
    if (walk.destination.empty()) {
        return;
    }
    CurrentProgressWindow = ShowProgressWindow(progressText);
    LastDestinationFolder = walk.destination;
    platform::SetWindowEnabled(ids::kMainWindow, false);
    walk.driveRoots = platform::DriveRoots();
    const std::vector<WalkItem> items = SelectedItems(panel.list, walk.sourceFolder);
    RunWalk([&] {
        for (const WalkItem& item : items) {
            visit(walk, item);
        }
    });
    CloseProgressWindow(CurrentProgressWindow);
    platform::SetWindowEnabled(ids::kMainWindow, true);
    platform::FocusControl(focused);
    platform::ShowMessageBox(doneTitle, doneText, platform::MessageIcon::Information);
}

}  // namespace vireo
