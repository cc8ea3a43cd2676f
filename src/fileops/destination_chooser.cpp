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

namespace {

// `focused`: the control that had the keyboard focus when the command began. The disabled main
// window loses its focus; that control gets it back, so that the next key acts on the panel the
// user is in.
void RunDestinationWalk(DestinationWalk walk, const std::vector<WalkItem>& items, int focused,
                        const std::string& progressText, const std::string& doneTitle,
                        const std::string& doneText, const DestinationVisit& visit) {
    CurrentProgressWindow = ShowProgressWindow(progressText);
    platform::SetWindowEnabled(ids::kMainWindow, false);
    walk.driveRoots = platform::DriveRoots();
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

}  // namespace

void WalkToChosenDestination(PanelPair panel, const std::string& progressText,
                             const std::string& doneTitle, const std::string& doneText,
                             const DestinationVisit& visit) {
    const int focused = platform::FocusedControl();
    DestinationWalk walk;
    walk.sourceFolder = PanelFolder(panel.list);
    walk.destination = ChooseDestination(walk.sourceFolder);
    if (walk.destination.empty()) {
        return;
    }
    LastDestinationFolder = walk.destination;
    // Taken once the chooser is closed: the list may have re-listed meanwhile.
    const std::vector<WalkItem> items = SelectedItems(panel.list, walk.sourceFolder);
    RunDestinationWalk(walk, items, focused, progressText, doneTitle, doneText, visit);
}

void WalkToDestination(const DestinationWalk& walk, const std::vector<WalkItem>& items,
                       const std::string& progressText, const std::string& doneTitle,
                       const std::string& doneText, const DestinationVisit& visit) {
    RunDestinationWalk(walk, items, platform::FocusedControl(), progressText, doneTitle, doneText,
                       visit);
}

}  // namespace vireo
