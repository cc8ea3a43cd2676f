#include "commands/event_loop.h"

#include "about/about_window.h"
#include "app/ids.h"
#include "app/state.h"
#include "commands/navigation.h"
#include "commands/open_properties.h"
#include "commands/panel_events.h"
#include "commands/view_selection.h"
#include "fileops/copy.h"
#include "fileops/delete_recycle.h"
#include "fileops/move.h"
#include "fileops/rename_newfolder.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files.h"

namespace vireo {
namespace {

PanelPair PanelOfList(int list) {
    return list == ids::kLeftList ? kLeftPanel : kRightPanel;
}

bool IsFileList(int source) {
    return source == ids::kLeftList || source == ids::kRightList;
}

void DispatchControlEvent(int source, platform::ControlEventType type) {
    if (!IsFileList(source)) {
        return;
    }
    const PanelPair panel = PanelOfList(source);
    switch (type) {
        case platform::ControlEventType::DragStart:
            StartFileDrag(panel);
            break;
        case platform::ControlEventType::Change:
            UpdatePanelLabels(panel.list, panel.pathField);
            break;
        case platform::ControlEventType::RightClick:
            ShowPanelPopup(panel);
            break;
        default:
            break;
    }
}

void DispatchCommand(int command) {
    const PanelPair active = ActivePanel;
    switch (command) {
        case ids::kCmdLeftOpen:
            OpenItem(kLeftPanel.list, kLeftPanel.pathField);
            break;
        case ids::kCmdLeftProperties:
            ShowItemProperties(kLeftPanel.list, kLeftPanel.pathField);
            break;
        case ids::kCmdLeftCopy:
            CopySelection(kLeftPanel.list, kLeftPanel.pathField);
            break;
        case ids::kCmdRightOpen:
            OpenItem(kRightPanel.list, kRightPanel.pathField);
            break;
        case ids::kCmdRightProperties:
            ShowItemProperties(kRightPanel.list, kRightPanel.pathField);
            break;
        case ids::kCmdRightCopy:
            CopySelection(kRightPanel.list, kRightPanel.pathField);
            break;
        case ids::kCmdLeftDelete:
        case ids::kCmdLeftRecycle:
            RunRemovalCommand(command, kLeftPanel);
            break;
        case ids::kCmdRightDelete:
        case ids::kCmdRightRecycle:
            RunRemovalCommand(command, kRightPanel);
            break;
        case ids::kCmdDelete:
        case ids::kCmdRecycle:
            RunRemovalCommand(command, active);
            break;
        case ids::kCmdLargeIcons:
        case ids::kCmdSmallIcons:
        case ids::kCmdListMode:
        case ids::kCmdDetailsMode:
            SetViewMode(command - ids::kCmdLargeIcons);
            break;
        case ids::kCmdShowProfileBackup:
            ShowProfileBackup();
            break;
        case ids::kCmdToggleActivePanel:
            ToggleActivePanel();
            break;
        case ids::kCmdNewFolder:
            NewFolder(active.list);
            break;
        case ids::kCmdProperties:
            ShowItemProperties(active.list, active.pathField);
            break;
        case ids::kCmdSelectAll:
            SelectAllItems();
            break;
        case ids::kCmdDeselectAll:
            DeselectAllItems();
            break;
        case ids::kCmdOpen:
            OpenItem(active.list, active.pathField);
            break;
        case ids::kCmdRename:
            RenameItem(active.list, active.pathField);
            break;
        case ids::kCmdCopy:
            CopySelection(active.list, active.pathField);
            break;
        case ids::kCmdMove:
            MoveSelection(active.list, active.pathField);
            break;
        case ids::kCmdHelp:
            OpenHelpFile();
            break;
        case ids::kCmdViewModeMenu:
            ShowViewModeMenu();
            break;
        case ids::kCmdOpenProfile:
            OpenOtherProfile();
            break;
        case ids::kCmdChooseFolder:
            ChooseAndOpenFolder();
            break;
        case ids::kCmdDocuments:
            OpenSpecialFolder(platform::KnownFolder::Documents);
            break;
        case ids::kCmdPictures:
            OpenSpecialFolder(platform::KnownFolder::Pictures);
            break;
        case ids::kCmdVideos:
            OpenSpecialFolder(platform::KnownFolder::Videos);
            break;
        case ids::kCmdMusic:
            OpenSpecialFolder(platform::KnownFolder::Music);
            break;
        case ids::kCmdAbout:
            ShowAboutWindow();
            break;
        default:
            break;
    }
}

}  // namespace

bool DispatchEvent() {
    // A copy: a handler's nested loop (the About window's) takes further events meanwhile, and
    // the close request it may end on is not this loop's.
    const platform::Event event = platform::CurrentEvent();
    switch (event.kind) {
        case platform::EventKind::FilesDropped:
            if (IsFileList(event.source)) {
                DropMove(event.source);
            }
            break;
        case platform::EventKind::ControlEvent:
            DispatchControlEvent(event.source, event.type);
            break;
        case platform::EventKind::MenuEvent:
            DispatchCommand(event.source);
            break;
        default:
            break;
    }
    return event.kind != platform::EventKind::CloseRequest;
}

void MainEventLoop() {
    do {
        platform::WaitForEvent();
    } while (DispatchEvent());
}

}  // namespace vireo
