// The file list on real folders: what it shows, in which order, how it selects, and what it
// reports when the user acts on it.
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

#include "filelist_fixture.h"
#include "filelist_marks_cases.h"
#include "platform/filelist/display_text.h"
#include "platform/filelist/drive_roots.h"
#include "platform/filelist/file_urls.h"

namespace {

using namespace filelist_test;
using platform::ControlEventType;
using platform::EventKind;

// Two folders and three files, names in mixed case, to see order and kinds.
void MixedFolder(testing_support::TempTree& t) {
    // Made out of order, so that a list in creation order would fail. The files hold 1, 2 and 3
    // bytes.
    t.CreateDir("beta");
    t.CreateDir("Alpha");
    t.CreateFile("zeta.txt", "z");
    t.CreateFile("Gamma.txt", "gg");
    t.CreateFile("delta.md", "ddd");
}

using FileListTest = FileListFixture;

// Comparing bytes would put Gamma.txt before delta.md, as capitals come first there; the expected
// order ignores case and keeps the folders ahead of the files.
TEST_F(FileListTest, ListsParentThenFoldersThenFilesByNameWithoutCase) {
    MixedFolder(tree_);
    Create(tree_.Root());
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "Alpha", "beta", "delta.md", "Gamma.txt",
                                                 "zeta.txt"}));
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
    // Create has already discarded what was queued at once; this catches a report that arrives
    // late.
    EXPECT_TRUE(platform::WaitForEventFor(50) == EventKind::None) << "creating reports nothing";
}

TEST_F(FileListTest, RowStatesTellFilesFromFoldersAndParent) {
    MixedFolder(tree_);
    Create(tree_.Root());
    // The parent row has the same state as a folder, so a caller tells it apart by its name.
    EXPECT_EQ(platform::FileListRowState(kList, 0), platform::kItemDirectory);
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("Alpha")), platform::kItemDirectory);
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("zeta.txt")), platform::kItemFile);
    platform::SetFileListRowSelected(kList, RowOf("zeta.txt"), true);
    // The state is a set of bits: selecting adds one and leaves the kind in place.
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("zeta.txt")),
              platform::kItemFile | platform::kItemSelected);
    // With six rows the last is 5; a row past the end gives 0 and is no error.
    EXPECT_EQ(platform::FileListRowState(kList, 99), 0);
}

// The kind of a link is that of its target, which also decides its place: link stands among the
// folders, before real. A target that does not exist leaves nothing to follow, so dangling counts
// as a file and comes last.
TEST_F(FileListTest, LinkToFolderIsAFolderAndDanglingLinkAFile) {
    tree_.CreateDir("real");
    ASSERT_EQ(symlink(tree_.Path("real").c_str(), tree_.Path("link").c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent/kv", tree_.Path("dangling").c_str()), 0);
    Create(tree_.Root());
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "link", "real", "dangling"}));
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("link")), platform::kItemDirectory);
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("dangling")), platform::kItemFile);
}

TEST_F(FileListTest, MissingOrUnreadableFolderShowsOnlyParent) {
    Create(tree_.Path("nothing/here/"));
    EXPECT_EQ(Names(), (std::vector<std::string>{".."}));
    // The folder is kept as it was given although it does not exist, and its parent row still
    // offers a way out.
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Path("nothing/here/"));
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), -1);
}

// One text for Create and what must come of it; names holds the rows in their order, the parent
// row included.
struct PatternCase {
    const char* text;    // relative to the root; "" is the root itself
    const char* folder;  // expected FileListFolder, relative
    std::vector<std::string> names;
};

class FolderTextTest : public FileListFixture, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(FolderTextTest, SplitsFolderAndPattern) {
    tree_.CreateDir("sub");
    tree_.CreateFile("a.TXT");
    tree_.CreateFile("b.txt");
    tree_.CreateFile("c.md");
    tree_.CreateFile("README");
    const PatternCase& c = GetParam();
    // The root ends with a slash, so the case's text starts right after it: what follows the last
    // slash of the whole is the pattern, what precedes it the folder.
    Create(tree_.Root() + std::string(c.text));
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root() + std::string(c.folder));
    EXPECT_EQ(Names(), c.names);
}

// Patterns choose among files and leave folders shown, which is why sub appears in each listing of
// the root. Case is ignored: *.txt finds a.TXT, and readme finds README. *.* also takes names
// without a dot, while *. takes just those. The text sub without a slash is a pattern that no file
// matches; with the slash it opens the folder, which is empty.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FolderTextTest,
    ::testing::Values(PatternCase{"", "", {"..", "sub", "a.TXT", "b.txt", "c.md", "README"}},
                      PatternCase{"*.*", "", {"..", "sub", "a.TXT", "b.txt", "c.md", "README"}},
                      PatternCase{"*", "", {"..", "sub", "a.TXT", "b.txt", "c.md", "README"}},
                      PatternCase{"*.txt", "", {"..", "sub", "a.TXT", "b.txt"}},
                      PatternCase{"?.md", "", {"..", "sub", "c.md"}},
                      PatternCase{"*.", "", {"..", "sub", "README"}},
                      PatternCase{"readme", "", {"..", "sub", "README"}},
                      PatternCase{"sub", "", {"..", "sub"}}, PatternCase{"sub/", "sub/", {".."}},
                      PatternCase{"sub/*.txt", "sub/", {".."}}));

TEST_F(FileListTest, WildcardsInFileNamesAreOrdinaryCharacters) {
    // Both wildcards are legal characters in names here. They have a meaning in the pattern, none
    // in the name it is compared with.
    for (const char* name : {"*ancien.zip", "ancien.zip", "a*b", "a?c", "note.txt"}) {
        tree_.CreateFile(name);
    }
    Create(tree_.Root() + "*.zip");
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "*ancien.zip", "ancien.zip"}));
    // Create is called again with the same control number, and the rows below must be those of the
    // new text.
    Create(tree_.Root() + "a*");
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "a?c", "a*b", "ancien.zip"}));
    // Each question mark stands for one character: a?c and a*b have three and match, ancien.zip is
    // longer and does not.
    Create(tree_.Root() + "a??");
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "a?c", "a*b"}));
}

TEST_F(FileListTest, EmptyTextShowsTheDrives) {
    // Other tests mount and unmount volumes meanwhile: the list is compared with a drive list
    // that stayed the same while it was shown.
    std::vector<std::string> drives;
    // The drives are read before and after the list is made. If both readings agree, the list was
    // made from the same drives; otherwise the next attempt starts over, up to 20 times.
    for (int attempt = 0; attempt < 20; ++attempt) {
        drives = platform::DriveRoots();
        Create("");
        if (platform::DriveRoots() == drives) {
            break;
        }
    }
    EXPECT_EQ(platform::FileListFolder(kList), "");
    // Must stop the test here, as front() on an empty vector is undefined.
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    // Equal counts also show that the drive list has no parent row. The loop below relies on this
    // count for its row numbers.
    ASSERT_EQ(platform::FileListRowCount(kList), static_cast<int>(drives.size()));
    // The list orders the drives by name as it orders any rows; "/" comes first.
    std::vector<std::string> shown;
    for (int row = 0; row < static_cast<int>(drives.size()); ++row) {
        shown.push_back(platform::FileListRowName(kList, row));
        // Drive names carry their final slash, unlike the folder rows of an ordinary listing.
        EXPECT_TRUE(shown.back().ends_with('/'));
        EXPECT_EQ(platform::FileListRowState(kList, row), platform::kItemDirectory);
    }
    EXPECT_EQ(shown.front(), "/");
    // DriveRoots and the list may order the same drives differently, so both are sorted by bytes
    // before they are compared. The check of the first row has to come before this.
    std::sort(shown.begin(), shown.end());
    std::sort(drives.begin(), drives.end());
    EXPECT_EQ(shown, drives);
}

// The mount table is passed in as text, so the result does not hang on what the machine has
// mounted. The folder and the file must exist all the same, because being a folder is something
// the disk has to tell.
TEST(DriveRootsTest, KeepsRealFileSystemsThatAreFolders) {
    testing_support::TempTree t;
    const std::string usb = t.CreateDir("usb stick");
    const std::string file = t.CreateFile("bound-file");
    // CreateDir returns the path with a final slash, which a mount table does not write; it is cut
    // off here and must be back in the result.
    QByteArray escaped = QByteArray::fromStdString(usb.substr(0, usb.size() - 1));
    // A mount table separates its fields by spaces and writes a space inside a path as \040, which
    // the parser has to undo.
    escaped.replace(" ", "\\040");
    const QByteArray table =
        "overlay / overlay rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "tmpfs /run/user/1000 tmpfs rw 0 0\n"
        "/dev/sda1 /boot/efi vfat rw 0 0\n"
        "/dev/sdb1 " +
        escaped +
        " vfat rw 0 0\n"
        "/dev/sda2 " +
        QByteArray::fromStdString(file) +
        " ext4 rw 0 0\n"
        "/dev/sdb1 " +
        escaped +
        " vfat rw 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        // A share is listed without asking its server, which may be gone.
        "nas:/export /mnt/nas-absent nfs4 rw 0 0\n"
        // Damaged lines name no place: a relative mount point, one cut by a zero byte.
        "nas:/export mnt/relative nfs4 rw 0 0\n"
        "nas:/export /mnt/cut\\000here nfs4 rw 0 0\n";
    // Three places remain. The system mounts, the boot partition and the mount on a file go, and
    // the folder mounted twice appears once. The share comes before the folder although the table
    // names it later, so the result is not in table order.
    EXPECT_EQ(platform::filelist::DriveRootsFromMountTable(table),
              (std::vector<std::string>{"/", "/mnt/nas-absent/", usb}));
}

TEST(DisplayTextTest, SizesReadAsInTheShell) {
    using platform::filelist::SizeText;
    // 1536 / 1024 gives 1,5. 12388 / 1024 is 12.097, shown without a decimal, while 3565158 bytes
    // are 3.3999996 Mo and round to 3,4. One byte less than a megabyte would round to 1024 Ko and
    // moves up to 1 Mo, whereas 1023 Ko stays as it is. French keeps the singular for 0 as well as
    // for 1.
    const std::pair<long long, const char*> cases[] = {
        {0, "0 octet"},      {1, "1 octet"},           {512, "512 octets"},
        {1024, "1 Ko"},      {1536, "1,5 Ko"},         {12 * 1024 + 100, "12 Ko"},
        {3565158, "3,4 Mo"}, {1023 * 1024, "1023 Ko"}, {1024 * 1024 - 1, "1 Mo"},
        {5LL << 30, "5 Go"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(SizeText(bytes), QString::fromUtf8(text)) << bytes;
    }
    // The date is built in local time and turned into seconds, so the expected text holds in any
    // time zone. Day, month and hour are padded to two digits.
    EXPECT_EQ(platform::filelist::ModifiedText(
                  QDateTime(QDate(2024, 3, 9), QTime(7, 5)).toSecsSinceEpoch()),
              "09/03/2024 07:05");
}

TEST_F(FileListTest, ColumnsHaveFrenchTitlesAndDefaultWidths) {
    Create(tree_.Root(), platform::kGridLines);
    auto* details = List()->Details();
    const char* titles[] = {"Nom", "Taille", "Type", "Modifié le"};
    const int widths[] = {150, 80, 80, 80};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(details->model()->headerData(column, Qt::Horizontal).toString(),
                  QString::fromUtf8(titles[column]));
        // The width is asked for twice, from the list's own interface and from the header on
        // screen, since the two must agree.
        EXPECT_EQ(platform::FileListColumnWidth(kList, column), widths[column]);
        EXPECT_EQ(details->header()->sectionSize(column), widths[column]);
    }
    EXPECT_TRUE(platform::FileListHasGridLines(kList));
    platform::SetFileListColumnWidth(kList, platform::kColumnName, 400);
    tree_.CreateFile("new.txt");
    // Listing the folder again is what could reset the widths; the check below wants 400 and not
    // the starting 150.
    platform::SetFileListFolder(kList, tree_.Root());
    EXPECT_EQ(details->header()->sectionSize(0), 400) << "a new folder keeps the width";
    // Create was given no view among its flags, so this is the view a list starts with.
    EXPECT_EQ(platform::FileListViewMode(kList), platform::kViewDetails);
}

TEST_F(FileListTest, SelectingGivesFocusAndKeepsOthersDeselectingTakesIt) {
    MixedFolder(tree_);
    Create(tree_.Root());
    // Rows are 0 "..", 1 Alpha, 2 beta, 3 delta.md, 4 Gamma.txt, 5 zeta.txt. The later row is
    // selected first, so that the first selected row is seen to mean the topmost and not the
    // earliest chosen.
    platform::SetFileListRowSelected(kList, 4, true);
    platform::SetFileListRowSelected(kList, 2, true);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 2);
    EXPECT_NE(platform::FileListRowState(kList, 4) & platform::kItemSelected, 0);
    EXPECT_EQ(List()->FocusRow(), 2);
    // At least one: the test leaves open whether two selections in a row give one report or two.
    EXPECT_GE(Count(TakeEvents(), ControlEventType::Change), 1);

    platform::SetFileListRowSelected(kList, 2, false);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 4);
    // The focus does not pass to row 4, which is still selected; the list is left with no focus
    // row.
    EXPECT_EQ(List()->FocusRow(), -1);
    platform::SetFileListRowSelected(kList, 4, false);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), -1);
    EXPECT_GE(Count(TakeEvents(), ControlEventType::Change), 1);
}

// Which rows a screen reader finds focused: the focus row's cell while the list has the keyboard
// focus, none while another control has it; the list keeps its focus row meanwhile.
TEST_F(FileListTest, OnlyAListWithTheKeyboardFocusHasAFocusedRowForReaders) {
    MixedFolder(tree_);
    Create(tree_.Root());
    // The window is its parent and deletes it, so the test does not.
    auto* elsewhere = new QLineEdit(platform::detail::WindowWidget(kWindow));
    elsewhere->show();
    platform::detail::WindowWidget(kWindow)->activateWindow();
    // Keyboard focus takes effect in an active window, and activation comes from the window system
    // later; without the wait the focus checks could run too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(platform::detail::WindowWidget(kWindow)));
    const auto focusedCells = [&] {
        // The program's selection as the views will have taken it over.
        List()->Selection();
        std::vector<std::string> names;
        // Queried at each call, because switching the view mode changes which widget is the
        // current view.
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(List()->CurrentView())->tableInterface();
        for (int row = 0; row < table->rowCount(); ++row) {
            QAccessibleInterface* cell = table->cellAt(row, 0);
            if (cell != nullptr && cell->state().focused) {
                names.push_back(cell->text(QAccessible::Name).toStdString());
            }
        }
        return names;
    };
    const std::vector<std::string> none;
    elsewhere->setFocus();
    platform::SetFileListRowSelected(kList, RowOf("beta"), true);
    EXPECT_EQ(focusedCells(), none) << "the focus is elsewhere";

    // One mode for each of the two view widgets, details and icons, as each has its own focus
    // handling to get right.
    for (const int mode : {platform::kViewDetails, platform::kViewSmallIcons}) {
        SCOPED_TRACE(mode);
        platform::SetFileListViewMode(kList, mode);
        platform::FocusControl(kList);
        EXPECT_EQ(focusedCells(), std::vector<std::string>{"beta"});

        elsewhere->setFocus();
        EXPECT_EQ(focusedCells(), none);
        // Two things are told apart here: the row the list remembers, and the state readers see,
        // which also needs the keyboard focus.
        EXPECT_EQ(List()->FocusRow(), RowOf("beta")) << "the list keeps its focus row";
        EXPECT_NE(platform::FileListRowState(kList, RowOf("beta")) & platform::kItemSelected, 0);
        // Sorted meanwhile, the focus row stays on its item.
        List()->SortByColumn(platform::kColumnName);
        // Sorting by name a second time reverses the order, so beta moves from row 2 to row 1, and
        // RowOf follows it there.
        EXPECT_EQ(List()->FocusRow(), RowOf("beta"));
        // Reverses once more, so that the next mode starts from the same order.
        List()->SortByColumn(platform::kColumnName);

        platform::FocusControl(kList);
        // A Qt item view that gains the focus without a current index takes its first row, so the
        // focus row has to be handed to the view beforehand.
        EXPECT_EQ(focusedCells(), std::vector<std::string>{"beta"}) << "not the first row";
    }
    // What the program selects while the list has no focus is the focus row it comes back to.
    elsewhere->setFocus();
    // Selected while the line edit has the focus. The area is known at once, but readers hear of
    // the row when the list gets the focus back.
    platform::SetFileListRowSelected(kList, RowOf("zeta.txt"), true);
    EXPECT_GT(platform::FileListFocusedRowArea(kList).height, 0);
    EXPECT_EQ(focusedCells(), none);
    platform::FocusControl(kList);
    EXPECT_EQ(focusedCells(), std::vector<std::string>{"zeta.txt"});
}

TEST_F(FileListTest, SelectAllRowByRowThenDeselectAll) {
    // With the parent row this makes 3001 rows, enough for a cost that grows with the square of
    // the count to be felt.
    for (int i = 0; i < 3000; ++i) {
        tree_.CreateFile("f" + std::to_string(i));
    }
    Create(tree_.Root());
    const int rows = platform::FileListRowCount(kList);
    // One call per row, the parent row included; each adds to the selection.
    for (int row = 0; row < rows; ++row) {
        platform::SetFileListRowSelected(kList, row, true);
    }
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 0);
    EXPECT_NE(platform::FileListRowState(kList, rows - 1) & platform::kItemSelected, 0);
    // Up to here the program's side was asked; this makes the views take the selection over, and
    // the middle row, 1500, stands for the rest.
    QItemSelectionModel& views = List()->Selection();
    EXPECT_TRUE(views.isRowSelected(rows / 2, {}));
    EXPECT_EQ(List()->FocusRow(), rows - 1) << "the last row selected has the focus";
    for (int row = 0; row < rows; ++row) {
        // The state is read for each row in turn, so it must be right between two changes and not
        // just after the last.
        if ((platform::FileListRowState(kList, row) & platform::kItemSelected) != 0) {
            platform::SetFileListRowSelected(kList, row, false);
        }
    }
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), -1);
    // Selection() is called again, since the views have to take over the deselection too.
    EXPECT_FALSE(List()->Selection().hasSelection());
}

TEST_F(FileListTest, SettingTheFolderClearsSelectionWithoutReporting) {
    MixedFolder(tree_);
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, 1, true);
    // Selecting reports a change of its own; it is removed here, so that the empty queue below
    // speaks of the new folder alone.
    TakeEvents();
    platform::SetFileListFolder(kList, tree_.Path("Alpha/"));
    // Alpha is empty, so the parent row is all it shows.
    EXPECT_EQ(Names(), (std::vector<std::string>{".."}));
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), -1);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(FileListTest, SwitchingViewsKeepsTheSelection) {
    MixedFolder(tree_);
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, 3, true);
    // Rows 3 and 5 are not neighbours, so a selection that came back as a range would be caught by
    // neither check on its own but the first row would still have to be 3.
    platform::SetFileListRowSelected(kList, 5, true);
    // Starts from details and ends there, so both leaving that view and coming back to it are
    // covered.
    for (int mode : {platform::kViewLargeIcons, platform::kViewSmallIcons, platform::kViewList,
                     platform::kViewDetails}) {
        platform::SetFileListViewMode(kList, mode);
        EXPECT_EQ(platform::FileListViewMode(kList), mode);
        EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 3) << mode;
        EXPECT_NE(platform::FileListRowState(kList, 5) & platform::kItemSelected, 0) << mode;
        EXPECT_TRUE(List()->CurrentView()->isVisible()) << mode;
        // The checks before this ask the list; this one asks the selection model of the view on
        // screen, which has to agree.
        EXPECT_TRUE(List()->CurrentView()->selectionModel()->isRowSelected(5, {})) << mode;
    }
}

TEST_F(FileListTest, OnlyTheShownViewHoldsTheRowsAndDetailsKeepTheirColumns) {
    MixedFolder(tree_);
    Create(tree_.Root());
    // Sorted before any switch, to see at the end that the sort arrow outlives the time without a
    // model.
    platform::SortFileListByColumn(kList, platform::kColumnSize);
    for (int mode : {platform::kViewLargeIcons, platform::kViewList, platform::kViewDetails}) {
        platform::SetFileListViewMode(kList, mode);
        QAbstractItemView* shown = List()->CurrentView();
        // The icon modes share one widget, so the hidden view is whichever of the two is not
        // shown.
        QAbstractItemView* hidden = shown == List()->Details()
                                        ? static_cast<QAbstractItemView*>(List()->Icons())
                                        : static_cast<QAbstractItemView*>(List()->Details());
        EXPECT_EQ(shown->model()->rowCount(), 6) << mode;
        EXPECT_EQ(hidden->model(), nullptr) << mode << ": a hidden view lays nothing out";
        if (mode == platform::kViewList) {
            // The details view is hidden and has no model now, so its header has no columns to
            // resize. The width has to be remembered and applied when the view returns.
            platform::SetFileListColumnWidth(kList, platform::kColumnName, 400);
        }
    }
    QHeaderView* header = List()->Details()->header();
    // A header whose model is set anew starts with default sections, so widths and sort arrow must
    // be put back: 400 as set while hidden, 80 untouched.
    EXPECT_EQ(header->sectionSize(platform::kColumnName), 400);
    EXPECT_EQ(header->sectionSize(platform::kColumnSize), 80);
    EXPECT_EQ(header->sortIndicatorSection(), platform::kColumnSize);
}

TEST_F(FileListTest, SortsByColumnAndReversesWithFoldersFirst) {
    tree_.CreateDir("dir-b");
    tree_.CreateDir("dir-a");
    tree_.CreateFile("small.txt", "1");
    tree_.CreateFile("big.txt", std::string(3000, 'x'));
    tree_.CreateFile("mid.txt", std::string(200, 'x'));
    Create(tree_.Root());
    // The files hold 1, 200 and 3000 bytes. Folders stay in name order among themselves and ahead
    // of the files.
    platform::SortFileListByColumn(kList, platform::kColumnSize);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir-a", "dir-b", "small.txt", "mid.txt",
                                                 "big.txt"}));
    // The same column again reverses the order inside both groups, so the folders turn round as
    // well, but the parent row and the folders keep their place in front.
    platform::SortFileListByColumn(kList, platform::kColumnSize);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir-b", "dir-a", "big.txt", "mid.txt",
                                                 "small.txt"}));
    // Another column starts ascending, although the last sort was descending.
    platform::SortFileListByColumn(kList, platform::kColumnName);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir-a", "dir-b", "big.txt", "mid.txt",
                                                 "small.txt"}));
    platform::SortFileListByColumn(kList, platform::kColumnName);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir-b", "dir-a", "small.txt", "mid.txt",
                                                 "big.txt"}));
}

TEST_F(FileListTest, SortsByTypeNameAndByDate) {
    tree_.CreateDir("dossier");
    tree_.CreateFile("b.txt");
    tree_.CreateFile("a.png");
    tree_.CreateFile("c.txt");
    tree_.CreateFile("d.png");
    Create(tree_.Root());
    auto* model = List()->Details()->model();
    platform::SortFileListByColumn(kList, platform::kColumnType);
    const std::vector<std::string> byType = Names();
    // Rows up to 5 are read below, so a shorter list must end the test here.
    ASSERT_EQ(byType.size(), 6u);
    EXPECT_EQ(byType[1], "dossier");
    // Same type together, by name inside it, types in collated order.
    const QString firstType = model->index(2, platform::kColumnType).data().toString();
    const QString lastType = model->index(5, platform::kColumnType).data().toString();
    EXPECT_LT(QString::localeAwareCompare(firstType, lastType), 0);
    EXPECT_EQ(model->index(3, platform::kColumnType).data().toString(), firstType);
    // Two files of one type stand in name order: a.png before d.png, or b.txt before c.txt.
    EXPECT_LT(byType[2], byType[3]);

    // The times give the order a, c, b, d, which is neither that of the names nor that of the
    // types, so neither could pass for it.
    const std::pair<const char*, int> stamps[] = {
        {"b.txt", 3000}, {"a.png", 1000}, {"c.txt", 2000}, {"d.png", 4000}};
    for (const auto& [name, seconds] : stamps) {
        QFile file(QString::fromStdString(tree_.Path(name)));
        // setFileTime needs an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + seconds),
                         QFileDevice::FileModificationTime);
    }
    // The rows still hold the times read at Create, so the folder is listed again before sorting
    // by them.
    platform::SetFileListFolder(kList, tree_.Root());
    platform::SortFileListByColumn(kList, platform::kColumnModified);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"..", "dossier", "a.png", "c.txt", "b.txt", "d.png"}));
    // Row 2 is a.png: 1700000000 + 1000 seconds. Both sides are in local time, so the time zone
    // does not matter.
    EXPECT_EQ(model->index(2, platform::kColumnModified).data().toString(),
              QDateTime::fromSecsSinceEpoch(1700001000).toString("dd/MM/yyyy HH:mm"));
}

TEST_F(FileListTest, HeaderClickSortsAndSelectionFollowsItsRow) {
    tree_.CreateFile("a.txt", std::string(300, 'x'));
    tree_.CreateFile("b.txt", "1");
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, RowOf("a.txt"), true);
    QHeaderView* header = List()->Details()->header();
    // Ten pixels inside the section: at its very edge the click could take hold of the handle that
    // resizes the column.
    const QPoint sizeHeader(header->sectionViewportPosition(platform::kColumnSize) + 10,
                            header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeHeader);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "b.txt", "a.txt"}));
    // a.txt moves from row 1 to row 2, as its 300 bytes sort after the single one of b.txt. The
    // selection goes with the file, and row 1 must not keep it.
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 2);
    EXPECT_EQ(platform::FileListRowState(kList, 1) & platform::kItemSelected, 0);
}

TEST_F(FileListTest, SortsAccentsWithTheirLetter) {
    // Comparing bytes would put the accented names after zèbre, since their first byte lies above
    // the ASCII letters. Here é sorts as an e, and the accent decides just between ecole and
    // école.
    for (const char* name : {"zèbre", "Été", "ecole", "fable", "école"}) {
        tree_.CreateFile(name);
    }
    Create(tree_.Root());
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "ecole", "école", "Été", "fable", "zèbre"}));
}

TEST_F(FileListTest, DoubleClickOnFolderOpensItAndReportsChange) {
    MixedFolder(tree_);
    tree_.CreateFile("Alpha/inside.txt");
    Create(tree_.Root());
    QAbstractItemView* view = List()->CurrentView();
    const QRect alpha = view->visualRect(view->model()->index(RowOf("Alpha"), 0));
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, alpha.center());
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Path("Alpha/"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "inside.txt"}));
    const auto events = TakeEvents();
    // back() below needs at least one event.
    ASSERT_FALSE(events.empty());
    // The double click may report other things first, so the last event is the one looked at.
    EXPECT_EQ(events.back().type, ControlEventType::Change);
    EXPECT_EQ(events.back().source, kList);
    EXPECT_EQ(events.back().window, kWindow);

    // ".." leads back, by the keyboard this time.
    platform::SetFileListRowSelected(kList, 0, true);
    TakeEvents();
    // On the parent row Enter acts as the double click did: it opens the folder and reports the
    // change.
    QTest::keyClick(List()->CurrentView(), Qt::Key_Return);
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
    EXPECT_EQ(TakeEvents().back().type, ControlEventType::Change);
}

// A Latin-1 name beside one that really holds U+FFFD: both show as "caf\uFFFD.txt".
const std::string kLatin1 = "caf\xE9.txt";
// These three bytes are the UTF-8 form of U+FFFD, whereas E9 alone followed by a dot is not valid
// UTF-8.
const std::string kReplacement = "caf\xEF\xBF\xBD.txt";

TEST_F(FileListTest, RowsKeepTheirBytesAndOnlyTheShownTextIsReplaced) {
    tree_.CreateFile(kReplacement);
    tree_.CreateFile(kLatin1);
    Create(tree_.Root());
    // The shown texts are equal, so the bytes have to settle the order: E9 comes before EF.
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", kLatin1, kReplacement}));
    auto* model = List()->Details()->model();
    for (int row : {1, 2}) {
        EXPECT_EQ(model->index(row, platform::kColumnName).data().toString(),
                  QString::fromUtf8("caf\uFFFD.txt"));
    }
    // Each keeps its own selection through a sort, which follows rows by name.
    platform::SetFileListRowSelected(kList, RowOf(kReplacement), true);
    // The list starts sorted by name, so this reverses it, the two look-alikes included. A
    // selection kept by shown text could land on the wrong one.
    platform::SortFileListByColumn(kList, platform::kColumnName);
    ASSERT_EQ(Names(), (std::vector<std::string>{"..", kReplacement, kLatin1}));
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf(kReplacement));
    EXPECT_EQ(platform::FileListRowState(kList, RowOf(kLatin1)) & platform::kItemSelected, 0);
}

TEST_F(FileListTest, AFolderThatIsNotUtf8OpensWithItsContent) {
    // The escape ends at the t, which is no hexadecimal digit, so the name holds two E9 bytes.
    const std::string folder = "dossier \xE9t\xE9";
    tree_.CreateFile(folder + "/dedans.txt");
    Create(tree_.Root());
    QAbstractItemView* view = List()->CurrentView();
    const QRect row = view->visualRect(view->model()->index(RowOf(folder), 0));
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, row.center());
    // A path rebuilt from the shown text would hold U+FFFD and name a folder that does not exist;
    // the row's own bytes have to be used.
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Path(folder + "/"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dedans.txt"}));
}

TEST_F(FileListTest, DoubleClickOnFileOnlyReportsIt) {
    MixedFolder(tree_);
    Create(tree_.Root());
    QAbstractItemView* view = List()->CurrentView();
    const QRect file = view->visualRect(view->model()->index(RowOf("zeta.txt"), 0));
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, file.center());
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
    const auto events = TakeEvents();
    EXPECT_EQ(Count(events, ControlEventType::LeftDoubleClick), 1);
    // The same six rows remain, so nothing was opened or listed anew in place of the folder.
    EXPECT_EQ(Names().size(), 6u);
}

TEST_F(FileListTest, ParentOfRootIsTheDriveList) {
    // The root has a parent row too, which leads to the drive list, whose folder text is empty.
    Create("/");
    EXPECT_EQ(platform::FileListRowName(kList, 0), "..");
    platform::SetFileListRowSelected(kList, 0, true);
    QTest::keyClick(List()->CurrentView(), Qt::Key_Enter);
    EXPECT_EQ(platform::FileListFolder(kList), "");
    // The drive list has no parent row, so "/" stands in row 0, where the next Enter finds it.
    EXPECT_EQ(platform::FileListRowName(kList, 0), "/");
    // And a drive opens as a folder.
    platform::SetFileListRowSelected(kList, 0, true);
    QTest::keyClick(List()->CurrentView(), Qt::Key_Enter);
    EXPECT_EQ(platform::FileListFolder(kList), "/");
}

TEST_F(FileListTest, RightClickSelectsTheRowUnderTheMouseThenReports) {
    MixedFolder(tree_);
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, 1, true);
    TakeEvents();
    QAbstractItemView* view = List()->CurrentView();
    const QRect gamma = view->visualRect(view->model()->index(RowOf("Gamma.txt"), 0));
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, gamma.center());
    // Row 1 was selected before; the right click on an unselected row replaces the selection and
    // does not add to it.
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("Gamma.txt"));
    EXPECT_EQ(platform::FileListRowState(kList, 1) & platform::kItemSelected, 0);
    auto events = TakeEvents();
    // Front and back must be two different events. The change comes first, so a program that opens
    // a menu on the right click already finds the new selection.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().type, ControlEventType::Change);
    EXPECT_EQ(events.back().type, ControlEventType::RightClick);

    // On a selected row the selection stays; below the rows it goes.
    platform::SetFileListRowSelected(kList, 1, true);
    // Rows 1 and 4 are both selected now. Had the click replaced the selection, the first selected
    // row would be 4.
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, gamma.center());
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 1);
    // Six rows do not reach the bottom of the viewport, so this point has no row under it.
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, QPoint(5, Viewport()->height() - 5));
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), -1);
    EXPECT_EQ(TakeEvents().back().type, ControlEventType::RightClick);
}

// The parameter is the view mode.
class DragStartTest : public FileListFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DragStartTest, MouseDragReportsDragStartInsteadOfDragging) {
    MixedFolder(tree_);
    Create(tree_.Root());
    platform::SetFileListViewMode(kList, GetParam());
    QAbstractItemView* view = List()->CurrentView();
    // The row has to be in sight for its rectangle to lie inside the viewport, where the press
    // must land.
    view->scrollTo(view->model()->index(RowOf("zeta.txt"), 0));
    const QPoint from = view->visualRect(view->model()->index(RowOf("zeta.txt"), 0)).center();
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    // The first step already moves by 10 and 4 pixels; several steps follow, as a real drag goes
    // on sending moves after it has begun.
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = from + QPoint(step * 10, step * 4);
        // A move names no button as its cause, but the left one as held down, which is what makes
        // it a drag.
        QMouseEvent move(QEvent::MouseMove, at, Viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(Viewport(), &move);
    }
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, from + QPoint(50, 20));
    const auto events = TakeEvents();
    // One report for the whole gesture, however many moves it had.
    EXPECT_EQ(Count(events, ControlEventType::DragStart), 1);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("zeta.txt"));
}

INSTANTIATE_TEST_SUITE_P(EveryView, DragStartTest,
                         ::testing::Values(platform::kViewLargeIcons, platform::kViewSmallIcons,
                                           platform::kViewList, platform::kViewDetails));

// Sends a drag carrying `urls` over the list and drops it, as the toolkit's drop path does.
Qt::DropAction DragAndDrop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(20, 20);
    // Copy and move are both offered, so the copy the tests expect is the answer of the list and
    // not the lack of a choice.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    // A refused enter ends the attempt, as no moves or drop follow it in the toolkit either.
    if (!enter.isAccepted()) {
        return Qt::IgnoreAction;
    }
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        return Qt::IgnoreAction;
    }
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    // A drop that is not accepted counts as ignored, whatever action the event still carries.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

TEST_F(FileListTest, DropOfLocalFilesReportsTheirPaths) {
    Create(tree_.Root());
    platform::EnableFileDrop(kList);
    const QList<QUrl> files = {QUrl::fromLocalFile("/tmp/a b.txt"),
                               QUrl::fromLocalFile("/tmp/dossier é")};
    // Dropping is enabled once, before the switch, and has to hold for both view widgets.
    for (int mode : {platform::kViewDetails, platform::kViewLargeIcons}) {
        platform::SetFileListViewMode(kList, mode);
        EXPECT_EQ(DragAndDrop(Viewport(), files), Qt::CopyAction) << mode;
        const auto events = TakeEvents();
        // One event carries all the files; a drop of two must not be reported as two.
        ASSERT_EQ(events.size(), 1u) << mode;
        EXPECT_EQ(events[0].kind, EventKind::FilesDropped);
        EXPECT_EQ(events[0].source, kList);
        EXPECT_EQ(events[0].droppedFiles,
                  (std::vector<std::string>{"/tmp/a b.txt", "/tmp/dossier é"}));
    }
}

QList<QUrl> UrlsOf(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        // QUrl::fromLocalFile takes a QString, which cannot carry a lone E9 byte; this function
        // starts from the bytes of the path.
        urls.append(platform::filelist::FileUrlOfPath(path));
    }
    return urls;
}

TEST_F(FileListTest, EachDroppedNameArrivesWholeWhateverBytesItHolds) {
    Create(tree_.Root());
    platform::EnableFileDrop(kList);
    // As the panels' own drags name them, one URL per item, every byte percent-encoded.
    const std::vector<std::string> paths = {"/tmp/photo\nKorvel Data", "/tmp/" + kLatin1,
                                            "/tmp/" + kReplacement, "/tmp/100%\r\t .txt"};
    EXPECT_EQ(DragAndDrop(Viewport(), UrlsOf(paths)), Qt::CopyAction);
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // Number and order of the names are kept, and the line feed inside the first does not split it
    // in two.
    EXPECT_EQ(events[0].droppedFiles, paths);
}

TEST(FileDrag, UrlsDecodeToTheirBytesAndOnlyFileUrlsOfThisMachineAreTaken) {
    struct Case {
        const char* what;
        std::vector<const char*> uriList;  // as another program writes text/uri-list
        std::vector<std::string> paths;
    };
    // The zero byte case gives its length, 8, because a string built from the literal alone would
    // end at the zero. An empty list of paths means that the whole offer is refused: in the web
    // case the second address takes the valid /tmp/a down with it.
    const Case cases[] = {
        {"line feed", {"file:///tmp/photo%0AKorvel%20Data"}, {"/tmp/photo\nKorvel Data"}},
        {"latin-1", {"file:///tmp/caf%E9.txt"}, {"/tmp/" + kLatin1}},
        {"localhost", {"file://localhost/tmp/a"}, {"/tmp/a"}},
        // Handed on as named, so that the drop can refuse it with its message.
        {"zero byte", {"file:///tmp/a%00b"}, {std::string("/tmp/a\0b", 8)}},
        {"relative", {"file:photo"}, {"photo"}},
        {"another machine", {"file://serveur/tmp/a"}, {}},
        {"no scheme", {"Korvel%20Data"}, {}},
        {"web", {"file:///tmp/a", "https://example.org/b"}, {}},
    };
    for (const Case& c : cases) {
        QMimeData data;
        QByteArray list;
        for (const char* uri : c.uriList) {
            // Lines of text/uri-list end with a carriage return and a line feed.
            list += QByteArray(uri) + "\r\n";
        }
        // Set as raw bytes and not through setUrls, so that the function sees exactly what another
        // program would have written.
        data.setData(QStringLiteral("text/uri-list"), list);
        EXPECT_EQ(platform::filelist::LocalFilePaths(&data), c.paths) << c.what;
    }
}

TEST_F(FileListTest, RefusesDropsOfAnythingButLocalFiles) {
    Create(tree_.Root());
    EXPECT_EQ(DragAndDrop(Viewport(), {QUrl::fromLocalFile("/tmp/a")}), Qt::IgnoreAction)
        << "before EnableFileDrop";
    platform::EnableFileDrop(kList);
    EXPECT_EQ(DragAndDrop(Viewport(), {QUrl("https://example.org/a.txt")}), Qt::IgnoreAction);
    // One address that is not a local file is enough to refuse the drop, the local file beside it
    // included.
    EXPECT_EQ(DragAndDrop(Viewport(), {QUrl::fromLocalFile("/tmp/a"), QUrl("sftp://h/b")}),
              Qt::IgnoreAction);
    EXPECT_EQ(DragAndDrop(Viewport(), {}), Qt::IgnoreAction);
    // A refused drag leaves no trace in the queue, neither from before dropping was enabled nor
    // after.
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(FileListTest, ViewsCarryTheListsAccessibleName) {
    Create(tree_.Root());
    platform::SetAccessibleText(kList, "Liste de gauche");
    // The name is set while the details are shown and the mode switched afterwards, so both
    // widgets must have it, shown or not.
    platform::SetFileListViewMode(kList, platform::kViewList);
    EXPECT_EQ(List()->Details()->accessibleName(), QString::fromUtf8("Liste de gauche"));
    EXPECT_EQ(List()->Icons()->accessibleName(), QString::fromUtf8("Liste de gauche"));
}

TEST_F(FileListTest, SelectionStaysVisibleWithoutFocus) {
    Create(tree_.Root());
    for (QWidget* view :
         {static_cast<QWidget*>(List()->Details()), static_cast<QWidget*>(List()->Icons())}) {
        const QPalette colours = view->palette();
        // Many styles paint the selection paler in a window or control without the focus; equal
        // colours keep it as visible as with it.
        EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::Highlight),
                  colours.color(QPalette::Active, QPalette::Highlight));
    }
}

// The program's marks: drawn and told to readers only on the rows they mark, the filter showing
// only what no mark leaves out, both following a re-list; nothing changes before marks are set
// or once they are cleared.
TEST_F(FileListTest, MarksTintTheirRowsTellReadersAndFilterTheRows) {
    MixedFolder(tree_);
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, RowOf("beta"), true);
    TakeEvents();
    QAbstractItemView* view = List()->CurrentView();
    // The view has to take over the selection before it is painted, or the picture would lack the
    // highlighted row.
    List()->Selection();
    // The last check compares with this picture, so the test must end with the same rows and the
    // same selection.
    const QImage before = view->viewport()->grab().toImage();
    // The row is looked up by name at each call, because the filter and the new files move the
    // rows.
    const auto cell = [&](const std::string& name, int role) {
        return view->model()->index(RowOf(name), platform::kColumnName).data(role);
    };
    const QColor tint(filelist_marks::kTint.r, filelist_marks::kTint.g, filelist_marks::kTint.b);
    platform::SetFileListMarks(kList, filelist_marks::MixedFolderMarks(tree_.Root()));
    EXPECT_EQ(cell("zeta.txt", Qt::ForegroundRole).value<QColor>(), tint);
    EXPECT_FALSE(cell("Alpha", Qt::ForegroundRole).isValid()) << "a mark without a colour";
    EXPECT_FALSE(cell("beta", Qt::ForegroundRole).isValid()) << "no mark";
    EXPECT_NE(view->viewport()->grab().toImage(), before) << "the tinted name is drawn";
    const QString zeta = cell("zeta.txt", Qt::AccessibleDescriptionRole).toString();
    // A file's description starts with its size; a folder has none to tell and starts with its
    // type, as beta does below. The words of a mark are added at the end.
    EXPECT_TRUE(zeta.startsWith(QStringLiteral("Taille : "))) << zeta.toStdString();
    EXPECT_TRUE(zeta.endsWith(QString::fromUtf8(", plus récent ici"))) << zeta.toStdString();
    const QString beta = cell("beta", Qt::AccessibleDescriptionRole).toString();
    EXPECT_TRUE(beta.startsWith(QStringLiteral("Type : "))) << beta.toStdString();
    EXPECT_FALSE(beta.contains(QStringLiteral("identique"))) << beta.toStdString();
    EXPECT_TRUE(TakeEvents().empty()) << "marks are no change of the user's";

    // Alpha and delta.md carry a mark that leaves them out, so four of the six rows remain and
    // beta moves from row 2 to row 1, its selection with it.
    platform::SetFileListFilter(kList, true);
    EXPECT_EQ(Names(), filelist_marks::kFiltered)
        << "the rows a mark leaves out go, the unmarked ones stay";
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("beta"));
    EXPECT_TRUE(List()->Selection().isRowSelected(RowOf("beta"), {}));
    // Selected in addition to beta, which stays the first selected row; the focus goes to
    // zeta.txt. The re-list has to keep both facts.
    platform::SetFileListRowSelected(kList, RowOf("zeta.txt"), true);
    TakeEvents();
    tree_.CreateFile("new.txt");
    tree_.CreateFile("other.txt");
    // Nobody asks for this listing: the list notices the new files on disk, which takes a while,
    // hence the wait.
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, 5000));
    EXPECT_EQ(Names(), filelist_marks::kFilteredWithNewFiles)
        << "a re-list marks and filters its new rows";
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("beta"));
    // The new rows push zeta.txt from row 3 to row 5, and the focus row has to follow the name.
    EXPECT_EQ(List()->FocusRow(), RowOf("zeta.txt"));

    platform::SetFileListFilter(kList, false);
    // The parent row, two folders and now five files.
    EXPECT_EQ(Names().size(), 8u);
    EXPECT_NE(platform::FileListRowState(kList, RowOf("zeta.txt")) & platform::kItemSelected, 0);
    EXPECT_EQ(cell("new.txt", Qt::ForegroundRole).value<QColor>(), tint);
    platform::ClearFileListMarks(kList);
    EXPECT_FALSE(cell("zeta.txt", Qt::ForegroundRole).isValid());
    // A new listing would ask the source for marks again if one were still set.
    platform::SetFileListFolder(kList, tree_.Root());
    EXPECT_FALSE(cell("new.txt", Qt::ForegroundRole).isValid()) << "dropped for good";
    // The two files have to go, or the final picture would show two more rows than the first.
    std::remove(tree_.Path("new.txt").c_str());
    std::remove(tree_.Path("other.txt").c_str());
    // Setting the folder also clears the selection, which still held zeta.txt, so beta can be
    // selected alone as at the start.
    platform::SetFileListFolder(kList, tree_.Root());
    platform::SetFileListRowSelected(kList, RowOf("beta"), true);
    List()->Selection();
    EXPECT_EQ(view->viewport()->grab().toImage(), before) << "every pixel as before the marks";
}

}  // namespace
