/*
 * Switches the active panel, sets how a list displays its rows, and selects or deselects all of
 * them. ToggleActivePanel takes its direction from the toolbar button and stores the result in the
 * shared ActivePanel. The four display commands go through SetViewMode, which also keeps the
 * view-mode menu's check mark on the current mode.
 */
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
    // The button's state decides: toggled means right, otherwise left. Nothing is flipped here, so
    // the button must have changed before this runs.
    const bool right = platform::IsToolbarButtonToggled(ids::kCmdToggleActivePanel);
    ActivePanel = right ? kRightPanel : kLeftPanel;
    platform::SetToolbarButtonToolTip(ids::kCmdToggleActivePanel, TogglePanelToolTip(right));
    // Both captions are painted at each call, so the panel that was active before loses its
    // colour.
    platform::SetControlBackground(right ? ids::kRightCaption : ids::kLeftCaption,
                                   colours::kActiveCaption);
    platform::SetControlBackground(right ? ids::kLeftCaption : ids::kRightCaption,
                                   colours::kInactiveCaption);
}

void SetViewMode(PanelPair panel, int mode) {
    platform::SetFileListViewMode(panel.list, mode);
    // Visits all four menu items so that the old check mark goes when the new one is set. The item
    // ids must follow the order of the modes: with ids 13 to 16, mode 2 checks item 15 and clears
    // 13, 14 and 16.
    for (int item = ids::kCmdLargeIcons; item <= ids::kCmdDetailsMode; ++item) {
        platform::SetMenuItemChecked(ids::kViewModeMenu, item, item == ids::kCmdLargeIcons + mode);
    }
}

void ShowLargeIcons(PanelPair panel) {
    SetViewMode(panel, platform::kViewLargeIcons);
}

void ShowSmallIcons(PanelPair panel) {
    SetViewMode(panel, platform::kViewSmallIcons);
}

void ShowList(PanelPair panel) {
    SetViewMode(panel, platform::kViewList);
}

void ShowDetails(PanelPair panel) {
    SetViewMode(panel, platform::kViewDetails);
}

void ShowViewModeMenu() {
    platform::ShowPopupMenuAtMouse(ids::kViewModeMenu, ids::kMainWindow);
}

void SelectAllItems(PanelPair panel) {
    const int rows = platform::FileListRowCount(panel.list);
    for (int row = 0; row < rows; ++row) {
        platform::SetFileListRowSelected(panel.list, row, true);
    }
}

void DeselectAllItems(PanelPair panel) {
    const int rows = platform::FileListRowCount(panel.list);
    for (int row = 0; row < rows; ++row) {
        // Rows that are not selected are left alone, so the list gets no needless change.
        if ((platform::FileListRowState(panel.list, row) & platform::kItemSelected) != 0) {
            platform::SetFileListRowSelected(panel.list, row, false);
        }
    }
}

}  // namespace vireo
