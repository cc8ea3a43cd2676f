// The loop's dispatch: events reach the handler their kind, source and sub-type name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about/about_window.h"
#include "app/ids.h"
#include "app/state.h"
#include "commands/compare_command.h"
#include "commands/dispatch_table.h"
#include "commands/event_loop.h"
#include "commands/navigation.h"
#include "commands/open_properties.h"
#include "commands/panel_events.h"
#include "commands/search_command.h"
#include "commands/versions_command.h"
#include "commands/view_selection.h"
#include "fileops/copy.h"
#include "fileops/delete_recycle.h"
#include "fileops/move.h"
#include "fileops/rename_newfolder.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/toolbar.h"
#include "platform/windows.h"
#include "support/temp_tree.h"
#include "ui/main_window.h"

using platform::ControlEventType;
using platform::Event;
using platform::EventKind;

namespace {

// ---- The table ---------------------------------------------------------------------------

enum class Panel { None, Left, Right, Active };

// One event and the route it must give. A row fills at most one of `onPanel` and `withoutPanel`;
// with both null the event must lead nowhere.
struct RouteCase {
    EventKind kind;
    int source;
    ControlEventType type;
    // The procedure expected to be handed a panel, or null.
    void (*onPanel)(vireo::PanelPair);
    // The procedure expected to run without a panel, or null.
    void (*withoutPanel)();
    // Which pair `onPanel` must receive; Active means whichever panel is active when the event is
    // routed. Rows without an `onPanel` give None, and the panel is then not compared.
    Panel panel;
};

// Fills the type column of the rows that are no ControlEvent, so that the sub-type plays no part
// in them.
constexpr auto kNoType = ControlEventType::None;

// Every row of the loop's table, and events that lead nowhere.
const RouteCase kRoutes[] = {
    {EventKind::FilesDropped, ids::kLeftList, kNoType, vireo::DropMove, nullptr, Panel::Left},
    {EventKind::FilesDropped, ids::kRightList, kNoType, vireo::DropMove, nullptr, Panel::Right},
    {EventKind::FilesDropped, ids::kLeftPath, kNoType, nullptr, nullptr, Panel::None},
    {EventKind::ControlEvent, ids::kLeftList, ControlEventType::DragStart, vireo::StartFileDrag,
     nullptr, Panel::Left},
    {EventKind::ControlEvent, ids::kLeftList, ControlEventType::Change, vireo::UpdatePanelLabels,
     nullptr, Panel::Left},
    {EventKind::ControlEvent, ids::kLeftList, ControlEventType::RightClick, vireo::ShowPanelPopup,
     nullptr, Panel::Left},
    {EventKind::ControlEvent, ids::kRightList, ControlEventType::DragStart, vireo::StartFileDrag,
     nullptr, Panel::Right},
    {EventKind::ControlEvent, ids::kRightList, ControlEventType::Change, vireo::UpdatePanelLabels,
     nullptr, Panel::Right},
    {EventKind::ControlEvent, ids::kRightList, ControlEventType::RightClick, vireo::ShowPanelPopup,
     nullptr, Panel::Right},
    {EventKind::ControlEvent, ids::kLeftList, ControlEventType::LeftDoubleClick, nullptr, nullptr,
     Panel::None},
    {EventKind::ControlEvent, ids::kRightList, ControlEventType::FolderRefreshed,
     vireo::ComparedFolderRefreshed, nullptr, Panel::Right},
    {EventKind::ControlEvent, ids::kSplitter, ControlEventType::Change, nullptr, nullptr,
     Panel::None},
    {EventKind::MenuEvent, 1, kNoType, vireo::OpenItem, nullptr, Panel::Left},
    {EventKind::MenuEvent, 2, kNoType, vireo::ShowItemProperties, nullptr, Panel::Left},
    {EventKind::MenuEvent, 3, kNoType, vireo::CopySelection, nullptr, Panel::Left},
    {EventKind::MenuEvent, 4, kNoType, vireo::AskThenDeleteAll, nullptr, Panel::Left},
    {EventKind::MenuEvent, 5, kNoType, vireo::AskThenRecycleAll, nullptr, Panel::Left},
    {EventKind::MenuEvent, 7, kNoType, vireo::OpenItem, nullptr, Panel::Right},
    {EventKind::MenuEvent, 8, kNoType, vireo::ShowItemProperties, nullptr, Panel::Right},
    {EventKind::MenuEvent, 9, kNoType, vireo::CopySelection, nullptr, Panel::Right},
    {EventKind::MenuEvent, 10, kNoType, vireo::AskThenDeleteAll, nullptr, Panel::Right},
    {EventKind::MenuEvent, 11, kNoType, vireo::AskThenRecycleAll, nullptr, Panel::Right},
    {EventKind::MenuEvent, 13, kNoType, vireo::ShowLargeIcons, nullptr, Panel::Active},
    {EventKind::MenuEvent, 14, kNoType, vireo::ShowSmallIcons, nullptr, Panel::Active},
    {EventKind::MenuEvent, 15, kNoType, vireo::ShowList, nullptr, Panel::Active},
    {EventKind::MenuEvent, 16, kNoType, vireo::ShowDetails, nullptr, Panel::Active},
    {EventKind::MenuEvent, 18, kNoType, vireo::ShowProfileBackup, nullptr, Panel::Active},
    {EventKind::MenuEvent, 19, kNoType, nullptr, vireo::ToggleActivePanel, Panel::None},
    {EventKind::MenuEvent, 20, kNoType, vireo::NewFolder, nullptr, Panel::Active},
    {EventKind::MenuEvent, 21, kNoType, vireo::ShowItemProperties, nullptr, Panel::Active},
    {EventKind::MenuEvent, 22, kNoType, vireo::SelectAllItems, nullptr, Panel::Active},
    {EventKind::MenuEvent, 23, kNoType, vireo::DeselectAllItems, nullptr, Panel::Active},
    {EventKind::MenuEvent, 24, kNoType, vireo::OpenItem, nullptr, Panel::Active},
    {EventKind::MenuEvent, 25, kNoType, vireo::RenameItem, nullptr, Panel::Active},
    {EventKind::MenuEvent, 26, kNoType, vireo::CopySelection, nullptr, Panel::Active},
    {EventKind::MenuEvent, 27, kNoType, vireo::MoveSelection, nullptr, Panel::Active},
    {EventKind::MenuEvent, 28, kNoType, nullptr, vireo::OpenHelpFile, Panel::None},
    {EventKind::MenuEvent, 29, kNoType, vireo::AskThenDelete, nullptr, Panel::Active},
    {EventKind::MenuEvent, 30, kNoType, vireo::AskThenRecycle, nullptr, Panel::Active},
    {EventKind::MenuEvent, 31, kNoType, nullptr, vireo::ShowViewModeMenu, Panel::None},
    {EventKind::MenuEvent, 32, kNoType, vireo::OpenOtherProfile, nullptr, Panel::Active},
    {EventKind::MenuEvent, 33, kNoType, vireo::ChooseAndOpenFolder, nullptr, Panel::Active},
    {EventKind::MenuEvent, 34, kNoType, vireo::OpenDocuments, nullptr, Panel::Active},
    {EventKind::MenuEvent, 35, kNoType, vireo::OpenPictures, nullptr, Panel::Active},
    {EventKind::MenuEvent, 36, kNoType, vireo::OpenVideos, nullptr, Panel::Active},
    {EventKind::MenuEvent, 37, kNoType, vireo::OpenMusic, nullptr, Panel::Active},
    {EventKind::MenuEvent, 38, kNoType, nullptr, vireo::ShowAboutWindow, Panel::None},
    {EventKind::MenuEvent, 6, kNoType, nullptr, nullptr, Panel::None},
    {EventKind::MenuEvent, 99, kNoType, nullptr, nullptr, Panel::None},
    {EventKind::CloseRequest, -1, kNoType, nullptr, nullptr, Panel::None},
    // The backup tools: their popup items on their panel, their keys on the active one.
    {EventKind::MenuEvent, 100, kNoType, vireo::ComparePanels, nullptr, Panel::Left},
    {EventKind::MenuEvent, 101, kNoType, vireo::ShowFileVersions, nullptr, Panel::Left},
    {EventKind::MenuEvent, 102, kNoType, vireo::SearchBackup, nullptr, Panel::Left},
    {EventKind::MenuEvent, 110, kNoType, vireo::ComparePanels, nullptr, Panel::Right},
    {EventKind::MenuEvent, 111, kNoType, vireo::ShowFileVersions, nullptr, Panel::Right},
    {EventKind::MenuEvent, 112, kNoType, vireo::SearchBackup, nullptr, Panel::Right},
    {EventKind::MenuEvent, 115, kNoType, vireo::ComparePanels, nullptr, Panel::Active},
    {EventKind::MenuEvent, 116, kNoType, vireo::ShowFileVersions, nullptr, Panel::Active},
    {EventKind::MenuEvent, 117, kNoType, vireo::SearchBackup, nullptr, Panel::Active},
    {EventKind::ControlEvent, ids::kSearchField, ControlEventType::Change, nullptr,
     vireo::SearchTextChanged, Panel::None},
    {EventKind::ControlEvent, ids::kVersionsTable, ControlEventType::RowActivated, nullptr,
     vireo::VersionsTableReport, Panel::None},
    {EventKind::ControlEvent, ids::kCompareOnlyDiffering, ControlEventType::Change, nullptr,
     vireo::CompareOptionChanged, Panel::None},
    // Their windows close alone; the loop goes on.
    {EventKind::CloseRequest, ids::kCompareWindow, kNoType, nullptr, vireo::EndCompareFromWindow,
     Panel::None},
    {EventKind::CloseRequest, ids::kVersionsWindow, kNoType, nullptr, vireo::CloseFileVersions,
     Panel::None},
    {EventKind::CloseRequest, ids::kSearchWindow, kNoType, nullptr, vireo::CloseBackupSearch,
     Panel::None},
    {EventKind::WorkDone, ids::kCompareWork, kNoType, nullptr, vireo::TakeComparison, Panel::None},
    {EventKind::WorkDone, ids::kSearchWork, kNoType, nullptr, vireo::TakeSearchIndex, Panel::None},
    {EventKind::WorkDone, ids::kVersionsWork, kNoType, nullptr, vireo::TakeFoundVersions,
     Panel::None},
};

// RouteOf is only asked for its answer here: the procedures are compared as pointers and not
// called, so the test needs no window and deletes or moves nothing.
TEST(DispatchTable, EachEventReachesItsProcedureWithItsPanel) {
    // Both ways round, so that neither a fixed panel nor the active one can stand in for the
    // other.
    for (const vireo::PanelPair active : {vireo::kLeftPanel, vireo::kRightPanel}) {
        // RouteOf finds the active panel in this global, so it is set before the rows are tried.
        // Command 24 must then give the left pair in the first round and the right pair in the
        // second, while command 1 gives the left pair in both.
        vireo::ActivePanel = active;
        for (const RouteCase& c : kRoutes) {
            // All rows share the same expectations below; without this trace a failure would not
            // tell which row or which round it came from.
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", source "
                                            << c.source << ", active list " << active.list);
            Event event;
            event.kind = c.kind;
            // In the CloseRequest rows `source` holds the id of the window being closed, so it
            // goes into both fields. The other events come from the main window, as in the running
            // program.
            event.window = c.kind == EventKind::CloseRequest ? c.source : ids::kMainWindow;
            event.source = c.source;
            event.type = c.type;
            const vireo::Route route = vireo::RouteOf(event);
            // Both pointers are compared for every row, nulls included. A row that should lead
            // nowhere therefore fails as soon as either one is filled.
            EXPECT_EQ(route.onPanel, c.onPanel);
            EXPECT_EQ(route.withoutPanel, c.withoutPanel);
            // Without a panel procedure the route's panel has no meaning, so it is left unchecked.
            if (c.onPanel != nullptr) {
                // Active is resolved from the loop's own copy, not from the global, so the
                // expected value stays the one this round began with.
                const vireo::PanelPair expected = c.panel == Panel::Left    ? vireo::kLeftPanel
                                                  : c.panel == Panel::Right ? vireo::kRightPanel
                                                                            : active;
                EXPECT_EQ(route.panel, expected);
            }
        }
    }
    // The global outlives this test. The last round left it on the right panel, and a later test
    // that counts on the left one would depend on the order of the tests.
    vireo::ActivePanel = vireo::kLeftPanel;
}

// ---- The loop ------------------------------------------------------------------------------

class EventLoopTest : public ::testing::Test {
protected:
    // Gives each test a main window open on a folder of its own, with no event waiting. The
    // program's state is reset first, so that what an earlier test left in it is gone before the
    // profile is set.
    void SetUp() override {
        vireo::ResetProgramState();
        folder_ = tree_.CreateDir("f");
        // Exactly one file: the count label is expected to read "1 fichier".
        tree_.CreateFile("f/a.txt");
        // The profile's folder is the one the window opens on, and the one the profile backup
        // command must show at the end of the toolbar test.
        vireo::Profile = {"P", folder_};
        // A fatal failure here keeps gtest from running the test's body, which would otherwise
        // work on a window that is not there.
        ASSERT_TRUE(vireo::CreateMainWindow(folder_, "P"));
        // Creating the window may queue reports of its own; they must not be taken for the event a
        // test posts.
        platform::DiscardPendingEvents();
    }
    // The window is closed before the queue is emptied, so that events caused by the closing go
    // too and none is left for the next test.
    void TearDown() override {
        platform::CloseWindowById(ids::kMainWindow);
        platform::DiscardPendingEvents();
    }

    // Queues the event, takes it as the loop would and dispatches it.
    static bool Deliver(EventKind kind, int source, ControlEventType type = ControlEventType::None,
                        const std::vector<std::string>& files = {}) {
        // The answer is DispatchEvent's: true while the loop should go on, false when it should
        // end.
        Event event;
        event.kind = kind;
        // The window is the main one whatever `source` says. Deliver(CloseRequest, -1) is
        // therefore a request to close the main window, not one of the tool windows.
        event.window = ids::kMainWindow;
        event.source = source;
        event.type = type;
        event.droppedFiles = files;
        // Reports the previous command caused (selection changes) are not what is tested here.
        platform::DiscardPendingEvents();
        // The queue was emptied just before, so the next event taken is this one. DispatchEvent
        // has no parameter: it works on the event the wait took last, which is why the wait must
        // come first.
        platform::PostEvent(event);
        // An ASSERT cannot be used in a function that returns a value, so a wrong kind is noted
        // here and the dispatch still runs.
        EXPECT_EQ(platform::WaitForEventFor(2000), kind);
        return vireo::DispatchEvent();
    }

    // gtest makes a new fixture for each test, and TearDown runs before its members are destroyed,
    // so the window is closed while the tree object still exists.
    testing_support::TempTree tree_;
    std::string folder_;
};

// The false answer is all that ends the loop. The window is still open afterwards, and a further
// event is dispatched as usual, so ending is left to the caller and DispatchEvent does not
// remember it.
TEST_F(EventLoopTest, ACloseRequestOfAnyWindowEndsTheLoop) {
    EXPECT_FALSE(Deliver(EventKind::CloseRequest, -1));
    EXPECT_TRUE(platform::IsWindowOpen(ids::kMainWindow)) << "the loop closes nothing itself";
    EXPECT_TRUE(Deliver(EventKind::MenuEvent, 99)) << "a command without a row does nothing";
}

// The About command takes events itself while DispatchEvent is still running. Both events are
// therefore queued first: the command for the main loop, then the close request that the About
// window will find.
TEST_F(EventLoopTest, ACloseRequestTakenByTheAboutWindowDoesNotEndTheMainLoop) {
    platform::DiscardPendingEvents();
    Event about;
    about.kind = EventKind::MenuEvent;
    about.window = ids::kMainWindow;
    about.source = ids::kCmdAbout;
    platform::PostEvent(about);
    Event close;
    close.kind = EventKind::CloseRequest;
    // Addressed to the main window, yet it must close the About window and leave the main one
    // open.
    close.window = ids::kMainWindow;
    platform::PostEvent(close);
    ASSERT_EQ(platform::WaitForEventFor(2000), EventKind::MenuEvent);
    // True, because the main loop has seen nothing but a command that ended normally.
    EXPECT_TRUE(vireo::DispatchEvent()) << "the About window consumed the close request";
    EXPECT_FALSE(platform::IsWindowOpen(ids::kAboutWindow));
    EXPECT_TRUE(platform::IsWindowOpen(ids::kMainWindow));
    // With the About window gone, the same kind of request reaches the main loop and gives false.
    EXPECT_FALSE(Deliver(EventKind::CloseRequest, ids::kMainWindow)) << "the second one ends it";
}

// The report is delivered for the left list alone. The right path label is still empty afterwards,
// which shows that no label update ran for the other panel.
TEST_F(EventLoopTest, ChangeReportsOfAListRefreshItsPanelOnly) {
    EXPECT_TRUE(Deliver(EventKind::ControlEvent, ids::kLeftList, ControlEventType::Change));
    EXPECT_EQ(platform::ControlText(ids::kLeftPath), folder_);
    // The count stands for the one file that SetUp created.
    EXPECT_EQ(platform::ControlText(ids::kLeftCount), "1 fichier");
    EXPECT_TRUE(platform::ControlText(ids::kRightPath).empty());
}

// The left labels serve as witness: any route that led to the label update would have filled them,
// so they must still be empty at the end. Each dispatch must also give true, since an event
// without a handler does not end the loop.
TEST_F(EventLoopTest, EventsOfOtherControlsAndIgnoredReportsDoNothing) {
    for (int source : {ids::kLeftPath, ids::kLeftCaption, ids::kSplitter, ids::kMainStatusBar}) {
        EXPECT_TRUE(Deliver(EventKind::ControlEvent, source, ControlEventType::Change));
        // The drop names a real folder, so that it is ignored for the control it fell on and not
        // for being empty.
        EXPECT_TRUE(Deliver(EventKind::FilesDropped, source, ControlEventType::None, {folder_}));
    }
    // These come from a list that does have handlers, so here it is the report's type that must
    // find no row.
    for (auto type : {ControlEventType::LeftClick, ControlEventType::LeftDoubleClick,
                      ControlEventType::RightDoubleClick}) {
        EXPECT_TRUE(Deliver(EventKind::ControlEvent, ids::kLeftList, type));
    }
    EXPECT_TRUE(platform::ControlText(ids::kLeftPath).empty());
    EXPECT_TRUE(platform::ControlText(ids::kLeftCount).empty());
}

TEST_F(EventLoopTest, ToolbarCommandsActOnTheActivePanel) {
    // A click on the button itself instead of Deliver, to show that the toolbar sends a MenuEvent
    // whose source is the command's id.
    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    ASSERT_EQ(platform::WaitForEventFor(2000), EventKind::MenuEvent);
    ASSERT_EQ(platform::EventSource(), ids::kCmdToggleActivePanel);
    EXPECT_TRUE(vireo::DispatchEvent());
    // The left panel was active at the start; from here on the commands must land on the right
    // one.
    EXPECT_EQ(vireo::ActivePanel, vireo::kRightPanel);

    EXPECT_TRUE(Deliver(EventKind::MenuEvent, ids::kCmdDetailsMode));
    EXPECT_EQ(platform::FileListViewMode(ids::kRightList), platform::kViewDetails);
    EXPECT_TRUE(Deliver(EventKind::MenuEvent, ids::kCmdSelectAll));
    // Row 0 is the first selected on the right, while -1 on the left says that nothing is selected
    // there.
    EXPECT_EQ(platform::FileListFirstSelectedRow(ids::kRightList), 0);
    EXPECT_EQ(platform::FileListFirstSelectedRow(ids::kLeftList), -1);
    EXPECT_TRUE(Deliver(EventKind::MenuEvent, ids::kCmdShowProfileBackup));
    EXPECT_EQ(platform::FileListFolder(ids::kRightList), folder_);
    // Deliver throws away the Change reports that commands cause, so the label must have been
    // written by a dispatched command itself and not by a later report.
    EXPECT_EQ(platform::ControlText(ids::kRightPath), folder_);
}

}  // namespace
