#include "commands/view_selection.h"

#include "app/colours.h"
#include "app/ids.h"
#include "app/state.h"
#include "platform/controls.h"
#include "platform/filelist.h"
#include "platform/menus.h"
#include "platform/toolbar.h"
#include "ui/toolbar.h"

namespace vireo {

void ToggleActivePanel() {
    const bool right = platform::IsToolbarButtonToggled(ids::kCmdToggleActivePanel);
    ActivePanel = right ? kRightPanel : kLeftPanel;
    platform::SetToolbarButtonToolTip(ids::kCmdToggleActivePanel, TogglePanelToolTip(right));
    platform::SetControlBackground(right ? ids::kRightCaption : ids::kLeftCaption,
                                   colours::kActiveCaption);
    platform::SetControlBackground(right ? ids::kLeftCaption : ids::kRightCaption,
                                   colours::kInactiveCaption);
}

void SetViewMode(int mode) {
    platform::SetFileListViewMode(ActivePanel.list, mode);
    for (int item = ids::kCmdLargeIcons; item <= ids::kCmdDetailsMode; ++item) {
        platform::SetMenuItemChecked(ids::kViewModeMenu, item, item == ids::kCmdLargeIcons + mode);
    }
}

void ShowViewModeMenu() {
    platform::ShowPopupMenuAtMouse(ids::kViewModeMenu, ids::kMainWindow);
}

void SelectAllItems() {
    const int rows = platform::FileListRowCount(ActivePanel.list);
    for (int row = 0; row < rows; ++row) {
        platform::SetFileListRowSelected(ActivePanel.list, row, true);
    }
}

void DeselectAllItems() {
    const int rows = platform::FileListRowCount(ActivePanel.list);
    for (int row = 0; row < rows; ++row) {
        if ((platform::FileListRowState(ActivePanel.list, row) & platform::kItemSelected) != 0) {
            platform::SetFileListRowSelected(ActivePanel.list, row, false);
        }
    }
}

}  // namespace vireo
