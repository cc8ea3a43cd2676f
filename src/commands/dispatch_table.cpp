/*
 * Turns an event into a Route by looking its numbers up in constant tables, without calling the
 * procedure it finds. RouteOf first asks whether the source is one of the two file lists, then
 * lets the event's kind choose the table. Procedures that take a panel and those that take none go
 * into separate fields of the Route, of which at most one is set. A number found in no table gives
 * an empty Route, for which DispatchEvent calls no procedure; an unrouted close request ends its
 * loop.
 */
#include "commands/dispatch_table.h"

#include <optional>

#include "about/about_window.h"
#include "app/ids.h"
#include "commands/compare_command.h"
#include "commands/navigation.h"
#include "commands/open_properties.h"
#include "commands/panel_events.h"
#include "commands/search_command.h"
#include "commands/versions_command.h"
#include "commands/view_selection.h"
#include "fileops/copy.h"
#include "fileops/copy_verify.h"
#include "fileops/delete_recycle.h"
#include "fileops/move.h"
#include "fileops/rename_newfolder.h"
#include "fileops/restore.h"

namespace vireo {
namespace {

using platform::ControlEventType;
using platform::EventKind;

// Active stands for a panel that is known only at run time, so the constant table stores the
// choice and PanelOn turns it into a panel at each lookup.
enum class Side { Left, Right, Active };

// The panel is kept apart from the procedure so that one procedure can serve several commands:
// OpenItem has a row for the left menu, one for the right menu and one for the active panel.
struct PanelCommand {
    int command;
    void (*procedure)(PanelPair panel);
    Side side;
};

// Commands 1 to 5 come only from the left panel's popup menu and 7 to 11 only from the
// right one's: they act on that panel whichever is active.
constexpr PanelCommand kPanelCommands[] = {
    {ids::kCmdLeftOpen, OpenItem, Side::Left},
    {ids::kCmdLeftProperties, ShowItemProperties, Side::Left},
    {ids::kCmdLeftCopy, CopySelection, Side::Left},
    {ids::kCmdLeftDelete, AskThenDeleteAll, Side::Left},
    {ids::kCmdLeftRecycle, AskThenRecycleAll, Side::Left},
    {ids::kCmdRightOpen, OpenItem, Side::Right},
    {ids::kCmdRightProperties, ShowItemProperties, Side::Right},
    {ids::kCmdRightCopy, CopySelection, Side::Right},
    {ids::kCmdRightDelete, AskThenDeleteAll, Side::Right},
    {ids::kCmdRightRecycle, AskThenRecycleAll, Side::Right},
    {ids::kCmdLargeIcons, ShowLargeIcons, Side::Active},
    {ids::kCmdSmallIcons, ShowSmallIcons, Side::Active},
    {ids::kCmdListMode, ShowList, Side::Active},
    {ids::kCmdDetailsMode, ShowDetails, Side::Active},
    {ids::kCmdShowProfileBackup, ShowProfileBackup, Side::Active},
    {ids::kCmdNewFolder, NewFolder, Side::Active},
    {ids::kCmdProperties, ShowItemProperties, Side::Active},
    {ids::kCmdSelectAll, SelectAllItems, Side::Active},
    {ids::kCmdDeselectAll, DeselectAllItems, Side::Active},
    {ids::kCmdOpen, OpenItem, Side::Active},
    {ids::kCmdRename, RenameItem, Side::Active},
    {ids::kCmdCopy, CopySelection, Side::Active},
    {ids::kCmdMove, MoveSelection, Side::Active},
    {ids::kCmdDelete, AskThenDelete, Side::Active},
    {ids::kCmdRecycle, AskThenRecycle, Side::Active},
    {ids::kCmdOpenProfile, OpenOtherProfile, Side::Active},
    {ids::kCmdChooseFolder, ChooseAndOpenFolder, Side::Active},
    {ids::kCmdDocuments, OpenDocuments, Side::Active},
    {ids::kCmdPictures, OpenPictures, Side::Active},
    {ids::kCmdVideos, OpenVideos, Side::Active},
    {ids::kCmdMusic, OpenMusic, Side::Active},
    // The backup tools: from each popup menu on its panel, from the keys on the active one.
    {ids::kCmdLeftCompare, ComparePanels, Side::Left},
    {ids::kCmdLeftVersions, ShowFileVersions, Side::Left},
    {ids::kCmdLeftSearch, SearchBackup, Side::Left},
    {ids::kCmdRightCompare, ComparePanels, Side::Right},
    {ids::kCmdRightVersions, ShowFileVersions, Side::Right},
    {ids::kCmdRightSearch, SearchBackup, Side::Right},
    {ids::kCmdCompare, ComparePanels, Side::Active},
    {ids::kCmdVersions, ShowFileVersions, Side::Active},
    {ids::kCmdSearch, SearchBackup, Side::Active},
    // The restore tools: the popup items act on their menu's panel, the keys on the panel the
    // user is in.
    {ids::kCmdLeftRestore, RestoreToOtherPanel, Side::Left},
    {ids::kCmdLeftCopyVerify, CopyAndVerify, Side::Left},
    {ids::kCmdRightCopyVerify, CopyAndVerify, Side::Right},
    {ids::kCmdRestoreKey, RestoreToOtherPanel, Side::Active},
    {ids::kCmdCopyVerifyKey, CopyAndVerify, Side::Active},
};

// HandleKeyPress makes the focused list's panel active first only for commands whose route has
// `onPanel`, so a command listed here skips that step: F1 pressed in the other panel's list queues
// kCmdHelp with no switch.
struct CommandWithoutPanel {
    int command;
    void (*procedure)();
};

constexpr CommandWithoutPanel kCommandsWithoutPanel[] = {
    {ids::kCmdToggleActivePanel, ToggleActivePanel},
    {ids::kCmdHelp, OpenHelpFile},
    {ids::kCmdViewModeMenu, ShowViewModeMenu},
    {ids::kCmdAbout, ShowAboutWindow},
};

// What the user does in the backup tools' windows, and the results of their background work.
struct NumberedEvent {
    int number;  // the control, the window or the work
    void (*procedure)();
};

// The procedures are not told which control reported or how, so the three option boxes can share
// one, and a report of a listed control reaches its procedure whatever its type.
constexpr NumberedEvent kToolControls[] = {
    {ids::kCompareByContent, CompareOptionChanged},
    {ids::kCompareDaylight, CompareOptionChanged},
    {ids::kCompareOnlyDiffering, CompareOptionChanged},
    {ids::kCompareClose, EndCompareFromWindow},
    {ids::kVersionsTable, VersionsTableReport},
    {ids::kVersionsOpen, OpenChosenVersion},
    {ids::kVersionsShowFolder, ShowChosenVersionFolder},
    {ids::kVersionsCopy, CopyChosenVersionToRightPanel},
    {ids::kSearchField, SearchTextChanged},
    {ids::kSearchDeleted, SearchTextChanged},
    {ids::kSearchResults, SearchResultsReport},
};

// A close request of these windows closes them; any other ends the program.
constexpr NumberedEvent kToolWindowsClosed[] = {
    {ids::kCompareWindow, EndCompareFromWindow},
    {ids::kVersionsWindow, CloseFileVersions},
    {ids::kSearchWindow, CloseBackupSearch},
};

constexpr NumberedEvent kWorksDone[] = {
    {ids::kCompareWork, TakeComparison},
    {ids::kVersionsWork, TakeFoundVersions},
    {ids::kSearchWork, TakeSearchIndex},
};

// Serves the three NumberedEvent tables, whose lengths the compiler deduces as N. The first
// matching row wins, so a number listed twice in a table would never reach its second procedure.
template <std::size_t N>
Route RouteOfNumber(const NumberedEvent (&rows)[N], int number) {
    for (const NumberedEvent& row : rows) {
        if (row.number == number) {
            return Route{nullptr, row.procedure, {}};
        }
    }
    return {};
}

struct ListReport {
    ControlEventType type;
    void (*procedure)(PanelPair panel);
};

// Every other report of a list (clicks, double clicks on files, re-listings) does nothing.
constexpr ListReport kListReports[] = {
    {ControlEventType::DragStart, StartFileDrag},
    {ControlEventType::Change, UpdatePanelLabels},
    {ControlEventType::RightClick, ShowPanelPopup},
    {ControlEventType::FolderRefreshed, ComparedFolderRefreshed},
};

PanelPair PanelOn(Side side) {
    switch (side) {
        case Side::Left:
            return kLeftPanel;
        case Side::Right:
            return kRightPanel;
        case Side::Active:
            break;
    }
    // Read when the event is routed, not when it was queued, so a command waiting behind a panel
    // switch acts on the panel that is active once the switch is done.
    return ActivePanel;
}

// Looks in the panel table first, so a number must not stand in both tables. kCmdRightCopy gives
// CopySelection with kRightPanel; kCmdAbout is not in the first table and gives ShowAboutWindow
// without a panel.
Route RouteOfCommand(int command) {
    for (const PanelCommand& row : kPanelCommands) {
        if (row.command == command) {
            return Route{row.procedure, nullptr, PanelOn(row.side)};
        }
    }
    for (const CommandWithoutPanel& row : kCommandsWithoutPanel) {
        if (row.command == command) {
            return Route{nullptr, row.procedure, {}};
        }
    }
    return {};
}

Route RouteOfListReport(PanelPair panel, ControlEventType type) {
    for (const ListReport& row : kListReports) {
        if (row.type == type) {
            return Route{row.procedure, nullptr, panel};
        }
    }
    return {};
}

}  // namespace

// Only the two file lists report drops and list events; other controls lead nowhere.
std::optional<PanelPair> PanelOfList(int control) {
    for (const PanelPair panel : {kLeftPanel, kRightPanel}) {
        if (panel.list == control) {
            return panel;
        }
    }
    return std::nullopt;
}

// Must stay free of side effects: ActsOnActivePanel in the key table also calls it, with a made-up
// menu event, only to see whether a command takes a panel.
Route RouteOf(const platform::Event& event) {
    const std::optional<PanelPair> list = PanelOfList(event.source);
    switch (event.kind) {
        case EventKind::FilesDropped:
            return list ? Route{DropMove, nullptr, *list} : Route{};
        case EventKind::ControlEvent:
            return list ? RouteOfListReport(*list, event.type)
                        : RouteOfNumber(kToolControls, event.source);
        case EventKind::MenuEvent:
            return RouteOfCommand(event.source);
        case EventKind::CloseRequest:
            // Matched on the window, not the source. The main window has no row, so its close
            // request gives an empty Route and DispatchEvent returns false.
            return RouteOfNumber(kToolWindowsClosed, event.window);
        case EventKind::WorkDone:
            return RouteOfNumber(kWorksDone, event.source);
        default:
            // Key presses do not come this way from the main loop: DispatchEvent handles them
            // before it asks for a route.
            return {};
    }
}

}  // namespace vireo
