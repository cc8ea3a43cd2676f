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

constexpr char16_t kChooserTitle[] = u"Sélectionnez le répertoire de destination";

}  // namespace

QString ChooseDestination(const QString& sourceFolder) {
    const QString start = LastDestinationFolder.isEmpty() ? sourceFolder : LastDestinationFolder;
    return platform::ChooseFolder(QString::fromUtf16(kChooserTitle), start);
}

void WalkToChosenDestination(int list, int pathField, const QString& progressText,
                             const QString& doneTitle, const QString& doneText,
                             const DestinationVisit& visit) {
    const QString sourceFolder = platform::ControlText(pathField);
    const QString destination = ChooseDestination(sourceFolder);
    if (destination.isEmpty()) {
        return;
    }
    CurrentProgressWindow = ShowProgressWindow(progressText);
    LastDestinationFolder = destination;
    platform::SetWindowEnabled(ids::kMainWindow, false);
    for (const WalkItem& item : SelectedItems(list, sourceFolder)) {
        visit(sourceFolder, item, destination);
    }
    CloseProgressWindow(CurrentProgressWindow);
    platform::SetWindowEnabled(ids::kMainWindow, true);
    platform::ShowMessageBox(doneTitle, doneText, platform::MessageIcon::Information);
}

}  // namespace vireo
