/*
 * Helpers for the tool windows: opening one, posting a finished work to the main window's event
 * queue, and leading the user from a result to its file in the left panel.
 */
#include "commands/tool_windows.h"

#include "app/ids.h"
#include "app/state.h"
#include "commands/navigation.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/toolbar.h"
#include "platform/windows.h"

namespace vireo {

void ShowItemInLeftPanel(const std::string& path) {
    // Cuts after the last separator: "C:\a\b.txt" gives the folder "C:\a\" and the name "b.txt".
    std::size_t nameStart = path.size();
    while (nameStart > 0 && !platform::IsPathSeparator(path[nameStart - 1])) {
        --nameStart;
    }
    const std::string name = path.substr(nameStart);
    // The panel must show the folder before the loop below, which reads the rows of the list as it
    // then stands.
    ShowInPanel(kLeftPanel, path.substr(0, nameStart));
    const int list = kLeftPanel.list;
    // Selecting gives the row the focus too; every other row is let go.
    for (int row = 0; row < platform::FileListRowCount(list); ++row) {
        const bool wanted = platform::FileListRowName(list, row) == name;
        // Only rows whose state has to change are touched: the wanted one and those still
        // selected.
        if (wanted || (platform::FileListRowState(list, row) & platform::kItemSelected) != 0) {
            platform::SetFileListRowSelected(list, row, wanted);
        }
    }
    // As a click on button 19 makes it (pressed: the right panel is active), so that the
    // toolbar's commands act on what the user looks at.
    if (platform::IsToolbarButtonToggled(ids::kCmdToggleActivePanel)) {
        platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    }
    platform::ActivateWindowById(ids::kMainWindow);
    platform::FocusControl(list);
}

bool OpenToolWindow(int window, int clientWidth, int clientHeight, const std::string& title) {
    if (platform::IsWindowOpen(window)) {
        platform::SetWindowTitle(window, title);
        platform::ActivateWindowById(window);
        return false;
    }
    if (platform::OpenOwnedWindow(window, ids::kMainWindow, clientWidth, clientHeight, title,
                                  platform::kWindowSystemMenu | platform::kWindowSizeable |
                                      platform::kWindowClosedByEscape) < 0) {
        // A window that could not be opened also gives false, so the caller builds no controls.
        return false;
    }
    // Three quarters of the opening size: 720 by 460 can shrink to 540 by 345.
    platform::SetWindowMinimumClientSize(window, clientWidth * 3 / 4, clientHeight * 3 / 4);
    platform::UseWindowForControls(window);
    return true;
}

// Touches nothing but the event it posts, as it runs on the work's thread.
void PostWorkDone(int work) {
    platform::Event done;
    done.kind = platform::EventKind::WorkDone;
    done.window = ids::kMainWindow;
    done.source = work;
    platform::PostEventFromAnyThread(done);
}

}  // namespace vireo
