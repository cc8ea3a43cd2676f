/*
 * Hands the first selected row of a panel's list to the desktop shell, either to open it or to
 * show its properties. Both commands get the row from ActedOnRow, do nothing without one, and
 * build the full path from the panel's folder and the row's name.
 */
#include "commands/open_properties.h"

#include "commands/panel_events.h"
#include "platform/dialogs.h"
#include "platform/filelist.h"
#include "platform/log.h"
#include "platform/shell.h"

namespace vireo {
namespace {

constexpr char kErrorTitle[] = "Erreur!";
constexpr char kCannotOpen[] = "Impossible d'ouvrir ";
constexpr char kExploreFolder[] = "explore folder";
constexpr char kOpenFile[] = "open file";

// The first selected row of the list, or -1 when there is none.
int ActedOnRow(int list) {
    const int row = FirstSelectedItem(list);
    // The index alone is not enough: the row's own state must also say that it is selected.
    if (row < 0 || (platform::FileListRowState(list, row) & platform::kItemSelected) == 0) {
        return -1;
    }
    return row;
}

}  // namespace

void OpenItem(PanelPair panel) {
    const int list = panel.list;
    const int row = ActedOnRow(list);
    if (row < 0) {
        return;
    }
    const std::string name = platform::FileListRowName(list, row);
    const std::string path = ItemPath(PanelFolder(list), name);
    const int state = platform::FileListRowState(list, row);
    int error = 0;
    const char* operation = kOpenFile;
    if ((state & platform::kItemDirectory) != 0) {
        // The rows "." and ".." are left alone, with no message.
        if (IsDotEntry(name)) {
            return;
        }
        operation = kExploreFolder;
        error = platform::ShellExploreFolderError(path);
    } else if ((state & platform::kItemFile) != 0) {
        // A row that is neither folder nor file leaves `error` at 0 and ends quietly.
        error = platform::ShellOpenFileError(path);
    }
    if (error != 0) {
        // The log gets the operation and the full path, the message box only the name.
        platform::LogFailure(platform::LogArea::Open, operation, path, error);
        platform::ShowMessageBox(kErrorTitle, kCannotOpen + name, platform::MessageIcon::Error);
    }
}

void ShowItemProperties(PanelPair panel) {
    const int list = panel.list;
    const int row = ActedOnRow(list);
    if (row < 0) {
        return;
    }
    ShowPropertiesSheet(ItemPath(PanelFolder(list), platform::FileListRowName(list, row)));
}

void ShowPropertiesSheet(const std::string& path) {
    platform::ShellShowProperties(path);
}

}  // namespace vireo
