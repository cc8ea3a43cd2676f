// The Windows file list re-reads the folder it shows when the folder changes on disk (by this
// program or another one), keeps what the user had selected and where the list was scrolled,
// and does so a few times per burst only.
#include "platform/filelist/win32/folder_watcher_win32.h"
#include "win32/filelist_win32_fixture.h"

namespace {

using namespace filelist_win32_test;
using platform::ControlEventType;
using platform::filelist::win32::FolderWatcher;
using win_test::ToWide;

// An upper limit, not a delay: a wait returns as soon as its report comes, so a passing test
// seldom spends this long.
constexpr int kWaitMs = 5000;

using FileListWatch = FileListFixture;

// Runs a command line of the system's shell, as another program changing the folder.
void RunOtherProgram(const std::string& command) {
    // Kept in a named, writable string because CreateProcessW may modify the command line it is
    // given, so a literal must not be passed.
    std::wstring line = L"cmd.exe /c " + ToWide(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // An ASSERT in a helper returns from the helper alone. The test that called it is marked as
    // failed but carries on.
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &process));
    // Waits for the other program to end, so both of its files are on disk when the caller goes
    // on. The 30 seconds stop a hung shell from blocking the whole run.
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST_F(FileListWatch, AFileAnotherProgramMakesAppearsAndTheSelectionSurvives) {
    tree_.MakeFile("b.txt");
    tree_.MakeFile("d.txt");
    Create(tree_.Root());
    // Selected in this order so that "b.txt" comes last and takes the focus, which is checked
    // after the re-list.
    platform::SetFileListRowSelected(kList, RowOf("d.txt"), true);
    platform::SetFileListRowSelected(kList, RowOf("b.txt"), true);
    // Drops the Change reports these two selections queued. Without this, the count of zero at the
    // end would include them.
    TakeEvents();

    RunOtherProgram("echo a> \"" + tree_.Path("a.txt") + "\" && echo c> \"" + tree_.Path("c.txt") +
                    "\"");
    std::vector<platform::Event> seen;
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs, &seen));
    // The two files may be noticed in separate re-lists, so the first report may show just one of
    // them. The loop goes on until all five rows are there ("..", a, b, c, d) or a wait runs out.
    while (Shown() < 5 && WaitForReport(ControlEventType::FolderRefreshed, kWaitMs, &seen)) {
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "a.txt", "b.txt", "c.txt", "d.txt"}));
    // The new files push "b.txt" from row 1 to row 2 and "d.txt" from row 2 to row 4. A selection
    // kept by row number would now sit on "a.txt" and "b.txt", so these checks show that it
    // follows the names.
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("b.txt"));
    EXPECT_TRUE(IsSelected(RowOf("d.txt")));
    EXPECT_FALSE(IsSelected(RowOf("c.txt")));
    EXPECT_EQ(FocusedRow(), RowOf("b.txt"));
    EXPECT_EQ(Count(seen, ControlEventType::Change), 0) << "a re-list is not the user's change";
}

// A change to a folder holding "keep.txt" and "old.txt", with the rows the list must show
// afterwards in display order.
struct DiskChange {
    const char* what;
    void (*apply)(win_test::WinTree&);
    std::vector<std::string> names;
};

class DiskChanges : public FileListFixture, public ::testing::WithParamInterface<DiskChange> {};

TEST_P(DiskChanges, AreShownAfterTheRelist) {
    tree_.MakeFile("keep.txt", "1");
    tree_.MakeFile("old.txt", "1");
    Create(tree_.Root());
    // Applied after Create, which discards the events pending at that point, so the report awaited
    // next comes from this change.
    GetParam().apply(tree_);
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs)) << GetParam().what;
    EXPECT_EQ(Names(), GetParam().names);
}

// The "grows" case expects the same rows as before: it shows that a change of content alone brings
// a re-list. The size text itself is checked in the next test.
INSTANTIATE_TEST_SUITE_P(
    Changes, DiskChanges,
    ::testing::Values(
        DiskChange{"delete",
                   [](win_test::WinTree& t) { DeleteFileW(ToWide(t.Path("old.txt")).c_str()); },
                   {"..", "keep.txt"}},
        DiskChange{"rename",
                   [](win_test::WinTree& t) {
                       MoveFileW(ToWide(t.Path("old.txt")).c_str(),
                                 ToWide(t.Path("new.txt")).c_str());
                   },
                   {"..", "keep.txt", "new.txt"}},
        DiskChange{"new folder",
                   [](win_test::WinTree& t) { t.MakeDir("sub"); },
                   {"..", "sub", "keep.txt", "old.txt"}},
        DiskChange{"grows",
                   [](win_test::WinTree& t) { t.MakeFile("old.txt", std::string(5000, 'x')); },
                   {"..", "keep.txt", "old.txt"}}));

TEST_F(FileListWatch, TheNewSizeIsShown) {
    tree_.MakeFile("old.txt", "1");
    Create(tree_.Root());
    // Row 1 is the file, as row 0 is "..". Sizes round up to whole units of 1024 bytes: 1 byte
    // gives "1 Ko", and the 5000 bytes written below are 4.88 units and give "5 Ko".
    ASSERT_EQ(Cell(1, platform::kColumnSize), "1 Ko");
    tree_.MakeFile("old.txt", std::string(5000, 'x'));
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs));
    EXPECT_EQ(Cell(1, platform::kColumnSize), "5 Ko");
}

TEST_F(FileListWatch, AChangeInASubfolderIsNotWatched) {
    tree_.MakeDir("sub");
    Create(tree_.Root());
    tree_.MakeFile("sub/deep.txt");
    // Showing that nothing comes takes the full wait, which is set past kMaxDelayMs so that a
    // report held back to gather changes would still be caught.
    EXPECT_FALSE(
        WaitForReport(ControlEventType::FolderRefreshed, FolderWatcher::kMaxDelayMs + 500));
}

TEST_F(FileListWatch, ABurstOfFilesRelistsAFewTimesOnly) {
    Create(tree_.Root());
    constexpr int kFiles = 2000;
    for (int i = 0; i < kFiles; ++i) {
        // Counting from 10000 gives the names the same length, from f10000 to f11999.
        tree_.MakeFile("f" + std::to_string(10000 + i) + ".dat", "data");
    }
    std::vector<platform::Event> seen;
    const ULONGLONG deadline = GetTickCount64() + 30000;
    // The row count decides when the burst is fully shown, with one row more than the files for
    // "..". The result of the wait is ignored because a report may arrive while files are still
    // missing. Slices of one second let the deadline be checked in between.
    while (Shown() != kFiles + 1 && GetTickCount64() < deadline) {
        WaitForReport(ControlEventType::FolderRefreshed, 1000, &seen);
    }
    ASSERT_EQ(Shown(), kFiles + 1);
    // Nothing more arrives once the folder is quiet.
    EXPECT_FALSE(
        WaitForReport(ControlEventType::FolderRefreshed, FolderWatcher::kMaxDelayMs + 500, &seen));
    // Covers the reports of the loop and of the quiet wait above, as both add to the same vector.
    // 20 re-lists for 2000 files leave room for a slow disk and still exclude one per file.
    const int relists = Count(seen, ControlEventType::FolderRefreshed);
    EXPECT_GE(relists, 1);
    EXPECT_LE(relists, 20) << "one re-list per burst, or one a second while it goes on";
}

TEST_F(FileListWatch, TheScrollPositionAndTheFocusSurviveARelist) {
    for (int i = 0; i < 300; ++i) {
        // Numbers of equal length make name order the same as creation order. With ".." at row 0,
        // row 150 is f1149.txt.
        tree_.MakeFile("f" + std::to_string(1000 + i) + ".txt");
    }
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, 150, true);
    TakeEvents();
    // Selecting row 150 brought it into sight. These calls scroll back up until row 100 shows,
    // which leaves the focused row below the visible part. A re-list that scrolled to the focus
    // again would therefore move the top row.
    ListView_EnsureVisible(List(), 120, FALSE);
    ListView_EnsureVisible(List(), 100, FALSE);
    const int top = ListView_GetTopIndex(List());
    // Makes sure the list really is scrolled: if the top were still row 0, finding it unchanged
    // later would prove nothing.
    ASSERT_GT(top, 50);
    // Sorts after all the other names, so no existing row changes its number and the same top,
    // focus and selection can be expected.
    tree_.MakeFile("zzz.txt");
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs));
    EXPECT_EQ(ListView_GetTopIndex(List()), top);
    EXPECT_EQ(FocusedRow(), 150);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 150);
}

TEST_F(FileListWatch, AFolderThatWentAwayShowsOnlyTheParentRow) {
    const std::string gone = tree_.MakeDir("gone");
    tree_.MakeFile("gone/a.txt");
    Create(gone);
    ASSERT_EQ(Shown(), 2);
    // The file goes first because RemoveDirectoryW refuses a folder that is not empty.
    DeleteFileW(ToWide(tree_.Path("gone/a.txt")).c_str());
    RemoveDirectoryW(ToWide(tree_.Path("gone")).c_str());
    const ULONGLONG deadline = GetTickCount64() + kWaitMs;
    // Two changes happen on disk and may be reported together or apart, so the loop waits for the
    // final state of one row rather than for a given number of reports.
    while (Shown() != 1 && GetTickCount64() < deadline) {
        WaitForReport(ControlEventType::FolderRefreshed, 500);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{".."}));
    // The list keeps the text of the folder it was given, even though that folder is gone.
    EXPECT_EQ(platform::FileListFolder(kList), gone);
}

}  // namespace
