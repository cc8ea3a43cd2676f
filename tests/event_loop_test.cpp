// The loop's dispatch: events reach the handler their kind, source and sub-type name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "commands/event_loop.h"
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

class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        vireo::ResetProgramState();
        folder_ = tree_.CreateDir("f");
        tree_.CreateFile("f/a.txt");
        vireo::Profile = {"P", folder_};
        ASSERT_TRUE(vireo::BuildMainWindow(folder_, "P"));
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        platform::CloseWindowById(ids::kMainWindow);
        platform::DiscardPendingEvents();
    }

    // Queues the event, takes it as the loop would and dispatches it.
    static bool Deliver(EventKind kind, int source, ControlEventType type = ControlEventType::None,
                        const std::vector<std::string>& files = {}) {
        Event event;
        event.kind = kind;
        event.window = ids::kMainWindow;
        event.source = source;
        event.type = type;
        event.droppedFiles = files;
        // Reports the previous command caused (selection changes) are not what is tested here.
        platform::DiscardPendingEvents();
        platform::PostEvent(event);
        EXPECT_EQ(platform::WaitForEventFor(2000), kind);
        return vireo::DispatchEvent();
    }

    testing_support::TempTree tree_;
    std::string folder_;
};

TEST_F(EventLoopTest, ACloseRequestOfAnyWindowEndsTheLoop) {
    EXPECT_FALSE(Deliver(EventKind::CloseRequest, -1));
    EXPECT_TRUE(platform::IsWindowOpen(ids::kMainWindow)) << "the loop closes nothing itself";
    EXPECT_TRUE(Deliver(EventKind::MenuEvent, 99)) << "a command without a row does nothing";
}

TEST_F(EventLoopTest, ACloseRequestTakenByTheAboutWindowDoesNotEndTheMainLoop) {
    platform::DiscardPendingEvents();
    Event about;
    about.kind = EventKind::MenuEvent;
    about.window = ids::kMainWindow;
    about.source = ids::kCmdAbout;
    platform::PostEvent(about);
    Event close;
    close.kind = EventKind::CloseRequest;
    close.window = ids::kMainWindow;
    platform::PostEvent(close);
    ASSERT_EQ(platform::WaitForEventFor(2000), EventKind::MenuEvent);
    EXPECT_TRUE(vireo::DispatchEvent()) << "the About window consumed the close request";
    EXPECT_FALSE(platform::IsWindowOpen(ids::kAboutWindow));
    EXPECT_TRUE(platform::IsWindowOpen(ids::kMainWindow));
    EXPECT_FALSE(Deliver(EventKind::CloseRequest, ids::kMainWindow)) << "the second one ends it";
}

TEST_F(EventLoopTest, ChangeReportsOfAListRefreshItsPanelOnly) {
    EXPECT_TRUE(Deliver(EventKind::ControlEvent, ids::kLeftList, ControlEventType::Change));
    EXPECT_EQ(platform::ControlText(ids::kLeftPath), folder_);
    EXPECT_EQ(platform::ControlText(ids::kLeftCount), "1 fichier");
    EXPECT_TRUE(platform::ControlText(ids::kRightPath).empty());
}

TEST_F(EventLoopTest, EventsOfOtherControlsAndIgnoredReportsDoNothing) {
    for (int source : {ids::kLeftPath, ids::kLeftCaption, ids::kSplitter, ids::kMainStatusBar}) {
        EXPECT_TRUE(Deliver(EventKind::ControlEvent, source, ControlEventType::Change));
        EXPECT_TRUE(Deliver(EventKind::FilesDropped, source, ControlEventType::None, {folder_}));
    }
    for (auto type : {ControlEventType::LeftClick, ControlEventType::LeftDoubleClick,
                      ControlEventType::RightDoubleClick, ControlEventType::FolderRefreshed}) {
        EXPECT_TRUE(Deliver(EventKind::ControlEvent, ids::kLeftList, type));
    }
    EXPECT_TRUE(platform::ControlText(ids::kLeftPath).empty());
    EXPECT_TRUE(platform::ControlText(ids::kLeftCount).empty());
}

TEST_F(EventLoopTest, ToolbarCommandsActOnTheActivePanel) {
    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    ASSERT_EQ(platform::WaitForEventFor(2000), EventKind::MenuEvent);
    ASSERT_EQ(platform::EventSource(), ids::kCmdToggleActivePanel);
    EXPECT_TRUE(vireo::DispatchEvent());
    EXPECT_EQ(vireo::ActivePanel, vireo::kRightPanel);

    EXPECT_TRUE(Deliver(EventKind::MenuEvent, ids::kCmdDetailsMode));
    EXPECT_EQ(platform::FileListViewMode(ids::kRightList), platform::kViewDetails);
    EXPECT_TRUE(Deliver(EventKind::MenuEvent, ids::kCmdSelectAll));
    EXPECT_EQ(platform::FileListFirstSelectedRow(ids::kRightList), 0);
    EXPECT_EQ(platform::FileListFirstSelectedRow(ids::kLeftList), -1);
    EXPECT_TRUE(Deliver(EventKind::MenuEvent, ids::kCmdShowProfileBackup));
    EXPECT_EQ(platform::FileListFolder(ids::kRightList), folder_);
    EXPECT_EQ(platform::ControlText(ids::kRightPath), folder_);
}

}  // namespace
