// The file list re-reads the folder it shows when the folder changes on disk, keeps what the
// user had selected and where the list was scrolled, and does so a few times per burst only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utime.h>

#include <QScrollBar>
#include <cstdio>
#include <fstream>

#include "filelist_fixture.h"
#include "platform/filelist/folder_watcher.h"

namespace {

using namespace filelist_test;
using platform::ControlEventType;

using FileListWatchTest = FileListFixture;

constexpr int kWaitMs = 5000;

TEST_F(FileListWatchTest, NewFileAppearsAndSelectionSurvives) {
    tree_.CreateFile("b.txt");
    tree_.CreateFile("d.txt");
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, RowOf("d.txt"), true);
    platform::SetFileListRowSelected(kList, RowOf("b.txt"), true);
    TakeEvents();

    tree_.CreateFile("a.txt");
    tree_.CreateFile("c.txt");
    std::vector<platform::Event> seen;
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs, &seen));
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "a.txt", "b.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("b.txt"));
    EXPECT_NE(platform::FileListRowState(kList, RowOf("d.txt")) & platform::kItemSelected, 0);
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("c.txt")) & platform::kItemSelected, 0);
    EXPECT_EQ(List()->Selection().currentIndex().row(), RowOf("b.txt"));
    EXPECT_EQ(Count(seen, ControlEventType::Change), 0) << "a re-list is not the user's change";
}

struct DiskChange {
    const char* what;
    void (*apply)(testing_support::TempTree&);
    std::vector<std::string> names;
};

class DiskChangeTest : public FileListFixture, public ::testing::WithParamInterface<DiskChange> {};

TEST_P(DiskChangeTest, RelistsAfterTheChange) {
    tree_.CreateFile("keep.txt", "1");
    tree_.CreateFile("old.txt", "1");
    Create(tree_.Root());
    GetParam().apply(tree_);
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs)) << GetParam().what;
    EXPECT_EQ(Names(), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DiskChangeTest,
    ::testing::Values(DiskChange{"delete",
                                 [](testing_support::TempTree& t) {
                                     std::remove(t.Path("old.txt").c_str());
                                 },
                                 {"..", "keep.txt"}},
                      DiskChange{"rename",
                                 [](testing_support::TempTree& t) {
                                     std::rename(t.Path("old.txt").c_str(),
                                                 t.Path("new.txt").c_str());
                                 },
                                 {"..", "keep.txt", "new.txt"}},
                      DiskChange{"new folder",
                                 [](testing_support::TempTree& t) { t.CreateDir("sub"); },
                                 {"..", "sub", "keep.txt", "old.txt"}},
                      DiskChange{"grows",
                                 [](testing_support::TempTree& t) {
                                     std::ofstream file(t.Path("old.txt"), std::ios::app);
                                     ASSERT_TRUE(file.is_open());
                                     file << "more";
                                 },
                                 {"..", "keep.txt", "old.txt"}},
                      DiskChange{"touched",
                                 [](testing_support::TempTree& t) {
                                     utimbuf times{1000000000, 1000000000};
                                     utime(t.Path("old.txt").c_str(), &times);
                                 },
                                 {"..", "keep.txt", "old.txt"}}));

TEST_F(FileListWatchTest, ChangeInASubfolderIsNotWatched) {
    tree_.CreateDir("sub");
    Create(tree_.Root());
    tree_.CreateFile("sub/deep.txt");
    EXPECT_FALSE(WaitForReport(ControlEventType::FolderRefreshed,
                               platform::filelist::FolderWatcher::kMaxDelayMs + 500));
}

TEST_F(FileListWatchTest, BurstOfFilesRelistsAFewTimesOnly) {
    Create(tree_.Root());
    constexpr int kFiles = 2000;
    for (int i = 0; i < kFiles; ++i) {
        tree_.CreateFile(QStringLiteral("f%1.dat").arg(i, 5, 10, QLatin1Char('0')).toStdString(),
                         "data");
    }
    std::vector<platform::Event> seen;
    QDeadlineTimer deadline(30000);
    while (platform::FileListRowCount(kList) != kFiles + 1 && !deadline.hasExpired()) {
        WaitForReport(ControlEventType::FolderRefreshed, 1000, &seen);
    }
    ASSERT_EQ(platform::FileListRowCount(kList), kFiles + 1);
    // Nothing more arrives once the folder is quiet.
    EXPECT_FALSE(WaitForReport(ControlEventType::FolderRefreshed,
                               platform::filelist::FolderWatcher::kMaxDelayMs + 500, &seen));
    const int relists = Count(seen, ControlEventType::FolderRefreshed);
    EXPECT_GE(relists, 1);
    EXPECT_LE(relists, 20) << "one re-list per burst, or one a second while it goes on";
}

TEST_F(FileListWatchTest, ScrollPositionAndFocusSurviveARelist) {
    for (int i = 0; i < 300; ++i) {
        tree_.CreateFile(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')).toStdString());
    }
    Create(tree_.Root());
    List()->Details()->LayOutNow();
    QScrollBar* bar = List()->Details()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    platform::SetFileListRowSelected(kList, 150, true);
    TakeEvents();
    bar->setValue(100);
    const std::string focused = platform::FileListRowName(kList, 150);
    tree_.CreateFile("zzz.txt");
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs));
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(platform::FileListRowName(kList, List()->Selection().currentIndex().row()), focused);
}

TEST_F(FileListWatchTest, DeletedFolderShowsOnlyParent) {
    const std::string sub = tree_.CreateDir("gone");
    tree_.CreateFile("gone/a.txt");
    Create(sub);
    ASSERT_EQ(platform::FileListRowCount(kList), 2);
    std::remove(tree_.Path("gone/a.txt").c_str());
    rmdir(tree_.Path("gone").c_str());
    QDeadlineTimer deadline(kWaitMs);
    while (platform::FileListRowCount(kList) != 1 && !deadline.hasExpired()) {
        WaitForReport(ControlEventType::FolderRefreshed, 500);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{".."}));
    EXPECT_EQ(platform::FileListFolder(kList), sub);
}

}  // namespace
