// The Windows file list on real folders, read back through the list view's own messages: what
// it shows and in which order, its columns and views, how it selects and sorts, the folder
// texts and the drive list. What it does under the user's pointer and keys is
// filelist_input_win32_test.cpp.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "filelist_marks_cases.h"
#include "win32/filelist_win32_fixture.h"

namespace {

using namespace filelist_win32_test;
using platform::ControlEventType;
using platform::EventKind;

using FileList = FileListFixture;

TEST_F(FileList, ShowsParentThenFoldersThenFilesByNameWithoutCase) {
    MixedFolder(tree_);
    Create(tree_.Root());
    // The mixed case of the names is what proves the order: compared byte by byte, "Gamma.txt"
    // would come before "beta" and "delta.md", since capitals have the smaller codes.
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "Alpha", "beta", "delta.md", "Gamma.txt",
                                                 "zeta.txt"}));
    EXPECT_EQ(platform::FileListRowCount(kList), 6);
    EXPECT_EQ(platform::FileListRowName(kList, 1), "Alpha");
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
    EXPECT_TRUE(TakeEvents().empty()) << "showing a folder reports nothing";
}

// In UTF-8 an accented letter starts with a byte above every ASCII letter, so a plain byte order
// would put "école" and "Été" after "zèbre". The expected order compares the base letter first and
// lets "ecole" come before "école". Row 3 is read back to show that the comparison does not alter
// the name.
TEST_F(FileList, AccentedNamesSortWithTheirLetterAndKeepTheirText) {
    for (const char* name : {"zèbre", "Été", "ecole", "fable", "école"}) {
        tree_.MakeFile(name);
    }
    Create(tree_.Root());
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "ecole", "école", "Été", "fable", "zèbre"}));
    EXPECT_EQ(platform::FileListRowName(kList, 3), "Été");
}

TEST_F(FileList, RowStatesTellFilesFromFoldersAndParent) {
    MixedFolder(tree_);
    Create(tree_.Root());
    EXPECT_EQ(platform::FileListRowState(kList, 0), platform::kItemDirectory);
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("Alpha")), platform::kItemDirectory);
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("zeta.txt")), platform::kItemFile);
    platform::SetFileListRowSelected(kList, RowOf("zeta.txt"), true);
    // The state is a set of bits: selecting a row adds kItemSelected and leaves the bit of its
    // kind, so callers must mask rather than compare when they want only one of them.
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("zeta.txt")),
              platform::kItemFile | platform::kItemSelected);
    // A row number past the end or below zero is answered with no bits at all, so a caller may ask
    // about a row that has just gone.
    EXPECT_EQ(platform::FileListRowState(kList, 99), 0);
    EXPECT_EQ(platform::FileListRowState(kList, -1), 0);
}

TEST_F(FileList, IsAnOwnerDataListViewThatKeepsItsSelectionInSight) {
    Create(tree_.Root(), platform::kGridLines | platform::kBorderSunken);
    wchar_t className[64] = L"";
    GetClassNameW(List(), className, 64);
    EXPECT_STREQ(className, WC_LISTVIEWW);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(List(), GWL_STYLE));
    // With LVS_OWNERDATA the control stores no item text and asks its parent for each cell when it
    // needs it. LVS_SHOWSELALWAYS keeps the selection drawn while another window has the focus.
    EXPECT_NE(style & LVS_OWNERDATA, 0u);
    EXPECT_NE(style & LVS_SHOWSELALWAYS, 0u);
    EXPECT_EQ(style & LVS_SINGLESEL, 0u) << "several rows can be selected";
    EXPECT_NE(GetWindowLongPtrW(List(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    const DWORD extended = ListView_GetExtendedListViewStyle(List());
    EXPECT_NE(extended & LVS_EX_FULLROWSELECT, 0u);
    EXPECT_NE(extended & LVS_EX_DOUBLEBUFFER, 0u);
    EXPECT_NE(extended & LVS_EX_GRIDLINES, 0u);
    EXPECT_TRUE(platform::FileListHasGridLines(kList));

    // A second list made without the flags shows that the grid and the sunken border come from the
    // flags, and are not simply there in every list.
    Create(tree_.Root());
    EXPECT_FALSE(platform::FileListHasGridLines(kList));
    EXPECT_EQ(GetWindowLongPtrW(List(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
}

TEST_F(FileList, ColumnsHaveTheShellsFrenchTitlesAndStartingWidths) {
    Create(tree_.Root());
    const char* titles[] = {"Nom", "Taille", "Type", "Modifié le"};
    const int widths[] = {150, 80, 80, 80};
    for (int column = 0; column < 4; ++column) {
        wchar_t title[64] = L"";
        LVCOLUMNW settings{};
        // The mask tells the control which fields to fill. The title is copied into the caller's
        // buffer, so both pszText and cchTextMax must be set before the call.
        settings.mask = LVCF_TEXT | LVCF_WIDTH;
        settings.pszText = title;
        settings.cchTextMax = 64;
        ASSERT_TRUE(ListView_GetColumn(List(), column, &settings));
        EXPECT_EQ(platform::wtf8::FromWide(title), titles[column]);
        EXPECT_EQ(settings.cx, widths[column]);
        EXPECT_EQ(platform::FileListColumnWidth(kList, column), widths[column]);
    }
    platform::SetFileListColumnWidth(kList, platform::kColumnName, 400);
    tree_.MakeFile("nouveau.txt");
    platform::SetFileListFolder(kList, tree_.Root());
    EXPECT_EQ(ListView_GetColumnWidth(List(), 0), 400) << "a new folder keeps the width";
    platform::SetFileListViewMode(kList, platform::kViewList);
    EXPECT_EQ(platform::FileListColumnWidth(kList, platform::kColumnName), 400)
        << "the list view's own columns are not the details' columns";
    // The width is read from the control itself this time: going back to details must put the
    // remembered 400 on the real column, not only keep it in the platform's own answer.
    platform::SetFileListViewMode(kList, platform::kViewDetails);
    EXPECT_EQ(ListView_GetColumnWidth(List(), 0), 400);
}

// The time the shell shows for a file whose last write is `local` (local time).
void SetLocalWriteTime(const std::string& path, SYSTEMTIME local) {
    SYSTEMTIME universal{};
    // The null zone means the machine's current one. Converting from local time here cancels the
    // conversion made for display, so the expected date texts hold in whatever zone the tests run.
    TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal);
    FILETIME time{};
    SystemTimeToFileTime(&universal, &time);
    // The helper also stamps folders, and Windows opens a folder's handle only with
    // FILE_FLAG_BACKUP_SEMANTICS. FILE_WRITE_ATTRIBUTES is all the access that SetFileTime needs.
    const HANDLE file = CreateFileW(win_test::ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A fatal assertion leaves only this helper, not the test that called it; here it keeps an
    // invalid handle from reaching the calls below.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

std::string ShellTypeName(const wchar_t* name, DWORD attributes) {
    SHFILEINFOW info{};
    // SHGFI_USEFILEATTRIBUTES makes the shell answer from the extension and the attributes alone,
    // so the name need not exist on disk. Asking the shell for the expected text keeps the tests
    // independent of the system's language and registered types.
    SHGetFileInfoW(name, attributes, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME);
    return platform::wtf8::FromWide(info.szTypeName);
}

TEST_F(FileList, CellsShowKilobytesTheShellsTypeNamesAndLocalDates) {
    // The third field of SYSTEMTIME is the day of the week, which the conversion ignores, and the
    // fourth is the day. So {2024, 3, 0, 9, 7, 5} is 9 March 2024 at 07:05, shown below as
    // "09/03/2024 07:05".
    SetLocalWriteTime(tree_.MakeFile("petit.txt", "12345"), {2024, 3, 0, 9, 7, 5, 0, 0});
    tree_.MakeFile("vide.png", "");
    // Sizes round up to whole units of 1024 bytes: 2049 is two units and one byte, so it shows "3
    // Ko". The 5 bytes of "petit.txt" show "1 Ko", and only an empty file shows "0 Ko".
    tree_.MakeFile("moyen.dat", std::string(2049, 'x'));
    SetLocalWriteTime(tree_.MakeDir("Dossier"), {2023, 12, 0, 31, 23, 59, 0, 0});
    Create(tree_.Root());
    const int parent = 0;
    const int folder = RowOf("Dossier");
    const int small = RowOf("petit.txt");
    EXPECT_EQ(Cell(small, platform::kColumnSize), "1 Ko");
    EXPECT_EQ(Cell(RowOf("vide.png"), platform::kColumnSize), "0 Ko");
    EXPECT_EQ(Cell(RowOf("moyen.dat"), platform::kColumnSize), "3 Ko");
    EXPECT_EQ(Cell(small, platform::kColumnModified), "09/03/2024 07:05");
    EXPECT_EQ(Cell(small, platform::kColumnType), ShellTypeName(L"x.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(Cell(RowOf("vide.png"), platform::kColumnType),
              ShellTypeName(L"x.png", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(Cell(folder, platform::kColumnSize), "");
    EXPECT_EQ(Cell(folder, platform::kColumnType), ShellTypeName(L"x", FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(Cell(folder, platform::kColumnModified), "31/12/2023 23:59");
    for (int column : {platform::kColumnSize, platform::kColumnType, platform::kColumnModified}) {
        EXPECT_EQ(Cell(parent, column), "") << column;
    }
}

TEST_F(FileList, RowsWearTheSystemsIconsOfTheirKind) {
    tree_.MakeFile("a.txt");
    tree_.MakeDir("sub");
    Create(tree_.Root());
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the call returns the system's own image list, which is shared and
    // must not be destroyed by the caller. The icon numbers compared below mean something only in
    // that list, hence the check that the control uses the very same handle.
    const auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"x", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    EXPECT_EQ(ListView_GetImageList(List(), LVSIL_SMALL), images);
    for (const auto& [name, attributes] :
         {std::pair{"a.txt", FILE_ATTRIBUTE_NORMAL}, std::pair{"sub", FILE_ATTRIBUTE_DIRECTORY}}) {
        SHGetFileInfoW(name[0] == 'a' ? L"x.txt" : L"x", attributes, &info, sizeof info,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = RowOf(name);
        ASSERT_TRUE(ListView_GetItem(List(), &item));
        EXPECT_EQ(item.iImage, info.iIcon) << name;
    }
}

TEST_F(FileList, FourViewsKeepTheSelection) {
    MixedFolder(tree_);
    Create(tree_.Root());
    EXPECT_EQ(platform::FileListViewMode(kList), platform::kViewDetails);
    platform::SetFileListRowSelected(kList, 3, true);
    platform::SetFileListRowSelected(kList, 5, true);
    // The two rows are selected once, before the loop, so each change of view starts from what the
    // previous one left. Details come last, which also covers the way back to the starting view.
    const std::pair<int, DWORD> views[] = {{platform::kViewLargeIcons, LVS_ICON},
                                           {platform::kViewSmallIcons, LVS_SMALLICON},
                                           {platform::kViewList, LVS_LIST},
                                           {platform::kViewDetails, LVS_REPORT}};
    for (const auto& [mode, style] : views) {
        platform::SetFileListViewMode(kList, mode);
        // The four styles are values of one field, not separate bits, and LVS_ICON is zero. The
        // field is therefore masked out and compared whole.
        EXPECT_EQ(GetWindowLongPtrW(List(), GWL_STYLE) & LVS_TYPEMASK, static_cast<LONG_PTR>(style))
            << mode;
        EXPECT_EQ(platform::FileListViewMode(kList), mode);
        EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 3) << mode;
        EXPECT_TRUE(IsSelected(5)) << mode;
        EXPECT_EQ(Names().size(), 6u) << mode;
    }
}

TEST_F(FileList, SelectingGivesFocusAndReportsDeselectingTakesIt) {
    MixedFolder(tree_);
    Create(tree_.Root());
    // Row 4 is selected before row 2 to tell two rules apart: the first selected row is the
    // topmost one, whatever the order of the calls, while the focus goes to the row selected last.
    platform::SetFileListRowSelected(kList, 4, true);
    platform::SetFileListRowSelected(kList, 2, true);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 2);
    EXPECT_TRUE(IsSelected(4));
    EXPECT_EQ(FocusedRow(), 2);
    const auto events = TakeEvents();
    EXPECT_GE(Count(events, ControlEventType::Change), 1);
    EXPECT_EQ(events.front().source, kList);
    EXPECT_EQ(events.front().window, kWindow);

    platform::SetFileListRowSelected(kList, 2, false);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 4);
    // Row 2 held the focus, and deselecting it leaves no focused row at all: the focus does not
    // move to row 4, although that one is still selected.
    EXPECT_EQ(FocusedRow(), -1);
    platform::SetFileListRowSelected(kList, 4, false);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), -1);
    EXPECT_GE(Count(TakeEvents(), ControlEventType::Change), 1);
}

TEST_F(FileList, SelectAllRowByRowThenDeselectAll) {
    for (int i = 0; i < 3000; ++i) {
        tree_.MakeFile("f" + std::to_string(i));
    }
    Create(tree_.Root());
    const int rows = platform::FileListRowCount(kList);
    // The 3000 files and the parent row. The count is fatal because the loops and the checks on
    // the last row below rest on it.
    ASSERT_EQ(rows, 3001);
    for (int row = 0; row < rows; ++row) {
        platform::SetFileListRowSelected(kList, row, true);
    }
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 0);
    EXPECT_NE(platform::FileListRowState(kList, rows - 1) & platform::kItemSelected, 0);
    // Repeated reports that still wait are one.
    EXPECT_EQ(Count(TakeEvents(), ControlEventType::Change), 1);
    EXPECT_EQ(static_cast<int>(ListView_GetSelectedCount(List())), rows);
    EXPECT_EQ(FocusedRow(), rows - 1) << "the last row selected has the focus";
    for (int row = 0; row < rows; ++row) {
        if ((platform::FileListRowState(kList, row) & platform::kItemSelected) != 0) {
            platform::SetFileListRowSelected(kList, row, false);
        }
    }
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), -1);
    TakeEvents();
    EXPECT_EQ(ListView_GetSelectedCount(List()), 0u);
}

TEST_F(FileList, SettingTheFolderClearsTheSelectionWithoutReporting) {
    MixedFolder(tree_);
    tree_.MakeFile("Alpha/dedans.txt");
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, 1, true);
    // Selecting the row has queued a report. It is taken away here so that the empty queue at the
    // end speaks only of the change of folder.
    TakeEvents();
    platform::SetFileListFolder(kList, tree_.Path("Alpha/"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dedans.txt"}));
    // In the new folder row 1 is "dedans.txt". A selection kept by row number would now mark that
    // file, which nobody chose.
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), -1);
    EXPECT_EQ(FocusedRow(), -1);
    EXPECT_TRUE(TakeEvents().empty());
}

// The client area as the list draws it now, one 0xRRGGBB value per pixel.
std::vector<std::uint32_t> DrawnPixels(HWND list) {
    RECT area{};
    GetClientRect(list, &area);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = area.right;
    // A negative height makes the bitmap top-down, so the first value is the top left pixel. At 32
    // bits a row has no padding, which is why width times height values can be copied in one run
    // below.
    info.bmiHeader.biHeight = -area.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The list paints straight into the memory bitmap before the call returns, so the result does
    // not depend on other windows covering it or on a pending repaint.
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    // GDI may hold drawing calls back in a batch. They must be carried out before the bitmap's
    // memory is read directly.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> drawn(pixels, pixels + area.right * area.bottom);
    for (std::uint32_t& pixel : drawn) {
        // The top byte of a 32-bit BI_RGB pixel carries no colour and may hold anything, so it is
        // cleared to let two pictures be compared with ==.
        pixel &= 0xFFFFFF;
    }
    // The pixels have been copied by now, since their memory goes with the bitmap. The bitmap must
    // also leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return drawn;
}

// The differences of the three channels are added up and may reach 24: 8 off in each channel still
// counts as the same colour, 25 off in a single one does not.
bool Near(std::uint32_t pixel, platform::Rgb colour) {
    const int r = static_cast<int>(pixel >> 16 & 0xFF);
    const int g = static_cast<int>(pixel >> 8 & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return std::abs(r - colour.r) + std::abs(g - colour.g) + std::abs(b - colour.b) <= 24;
}

// The program's marks: drawn on the rows they mark, the filter showing only what no mark leaves
// out, following a re-list; nothing changes before marks are set or once they are cleared.
// (What a screen reader hears of a marked row is an annotation Wine cannot read back.)
TEST_F(FileList, MarksTintTheirRowsAndFilterTheRows) {
    MixedFolder(tree_);
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, RowOf("beta"), true);
    TakeEvents();
    // This picture includes "beta" selected and focused. The comparison at the end of the test
    // only holds if the same folder content and the same selection are restored first.
    const std::vector<std::uint32_t> before = DrawnPixels(List());
    const platform::Rgb tint = filelist_marks::kTint;
    const auto tinted = [&] {
        const std::vector<std::uint32_t> drawn = DrawnPixels(List());
        return std::any_of(drawn.begin(), drawn.end(), [&](auto p) { return Near(p, tint); });
    };
    ASSERT_FALSE(tinted()) << "the list draws nothing of that colour by itself";
    platform::SetFileListMarks(kList, filelist_marks::MixedFolderMarks(tree_.Root()));
    EXPECT_TRUE(tinted());
    EXPECT_TRUE(TakeEvents().empty()) << "marks are no change of the user's";

    platform::SetFileListFilter(kList, true);
    EXPECT_EQ(Names(), filelist_marks::kFiltered)
        << "the rows a mark leaves out go, the unmarked ones stay";
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("beta"));
    EXPECT_TRUE(IsSelected(RowOf("beta")));
    tree_.MakeFile("new.txt");
    tree_.MakeFile("other.txt");
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, 5000));
    EXPECT_EQ(Names(), filelist_marks::kFilteredWithNewFiles)
        << "a re-list marks and filters its new rows";
    EXPECT_TRUE(IsSelected(RowOf("beta")));

    platform::SetFileListFilter(kList, false);
    // Without the filter every row is back: the 6 of the mixed folder and the 2 new files.
    EXPECT_EQ(Shown(), 8);
    platform::ClearFileListMarks(kList);
    EXPECT_FALSE(tinted());
    DeleteFileW(platform::wtf8::ToWide(tree_.Path("new.txt")).c_str());
    DeleteFileW(platform::wtf8::ToWide(tree_.Path("other.txt")).c_str());
    // Setting the folder lists it again at once without the two deleted files, and clears the
    // selection, so "beta" has to be selected anew before the last picture.
    platform::SetFileListFolder(kList, tree_.Root());
    platform::SetFileListRowSelected(kList, RowOf("beta"), true);
    TakeEvents();
    // The comparison is made inside EXPECT_TRUE so that a failure prints the message instead of
    // two long lists of pixels.
    EXPECT_TRUE(DrawnPixels(List()) == before) << "every pixel as before the marks";
}

TEST_F(FileList, SortsByColumnAndReversesWithFoldersFirst) {
    tree_.MakeDir("dir-b");
    tree_.MakeDir("dir-a");
    tree_.MakeFile("small.txt", "1");
    tree_.MakeFile("big.txt", std::string(3000, 'x'));
    tree_.MakeFile("mid.txt", std::string(2000, 'x'));
    Create(tree_.Root());
    platform::SortFileListByColumn(kList, platform::kColumnSize);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir-a", "dir-b", "small.txt", "mid.txt",
                                                 "big.txt"}));
    // Sorting by the same column again reverses the order inside each group: the folders turn
    // round among themselves, but stay above the files, and the parent row stays first.
    platform::SortFileListByColumn(kList, platform::kColumnSize);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir-b", "dir-a", "big.txt", "mid.txt",
                                                 "small.txt"}));
    // Another column starts ascending again. By name the files happen to keep the order they had
    // by descending size, so it is "dir-a" back before "dir-b" that shows the new sort.
    platform::SortFileListByColumn(kList, platform::kColumnName);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir-a", "dir-b", "big.txt", "mid.txt",
                                                 "small.txt"}));
    platform::SortFileListByColumn(kList, platform::kColumnName);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir-b", "dir-a", "small.txt", "mid.txt",
                                                 "big.txt"}));
}

TEST_F(FileList, SortsByTypeNameAndByDate) {
    tree_.MakeDir("dossier");
    // The hours give the order by date: "a.png", "c.txt", "b.txt", "d.png". It alternates the two
    // types and differs from the order by name, so neither other sort could pass for it.
    const std::pair<const char*, WORD> stamps[] = {
        {"b.txt", 3}, {"a.png", 1}, {"c.txt", 2}, {"d.png", 4}};
    for (const auto& [name, hour] : stamps) {
        SetLocalWriteTime(tree_.MakeFile(name), {2024, 5, 0, 1, hour, 0, 0, 0});
    }
    Create(tree_.Root());
    platform::SortFileListByColumn(kList, platform::kColumnType);
    const std::vector<std::string> byType = Names();
    // Which type comes first depends on the names the system gives them, so the checks below only
    // ask for two pairs: rows 2 and 3 of one type, rows 4 and 5 of the other.
    ASSERT_EQ(byType.size(), 6u);
    EXPECT_EQ(byType[1], "dossier");
    // Same type together, by name inside it.
    EXPECT_EQ(Cell(2, platform::kColumnType), Cell(3, platform::kColumnType));
    EXPECT_EQ(Cell(4, platform::kColumnType), Cell(5, platform::kColumnType));
    EXPECT_NE(Cell(3, platform::kColumnType), Cell(4, platform::kColumnType));
    EXPECT_LT(byType[2], byType[3]);
    platform::SortFileListByColumn(kList, platform::kColumnModified);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"..", "dossier", "a.png", "c.txt", "b.txt", "d.png"}));
}

// The header's own item positions, as a click on them lands.
POINT HeaderPoint(int column) {
    HWND header = ListView_GetHeader(FileListFixture::List());
    RECT item{};
    Header_GetItemRect(header, column, &item);
    // The rectangle is in the header's client coordinates, the ones a mouse message carries. The
    // middle keeps clear of the dividers, where a press would start a resize: with the starting
    // widths the size column runs from 150 to 230, and the point is at 190.
    return {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
}

int SortArrow(int column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(ListView_GetHeader(FileListFixture::List()), column, &item);
    // Zero means that the column shows no arrow, which the header test expects of a column that no
    // longer leads the sort.
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

TEST_F(FileList, AHeaderClickSortsTheSecondReversesAndTheSelectionFollowsItsRow) {
    // The sizes run against the names: "a.txt" is first by name but last by ascending size, so the
    // first click has to swap the two rows and the second swaps them back.
    tree_.MakeFile("a.txt", std::string(3000, 'x'));
    tree_.MakeFile("b.txt", "1");
    Create(tree_.Root());
    EXPECT_EQ(SortArrow(platform::kColumnName), HDF_SORTUP);
    platform::SetFileListRowSelected(kList, RowOf("a.txt"), true);
    HWND header = ListView_GetHeader(List());
    const POINT size = HeaderPoint(platform::kColumnSize);
    const LPARAM at = MAKELPARAM(size.x, size.y);
    for (int click = 0; click < 2; ++click) {
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(header, WM_LBUTTONUP, 0, at);
        // Events still waiting are handled before the rows are read, so that whatever the click
        // left queued has taken effect.
        platform::ProcessPendingToolkitEvents();
        if (click == 0) {
            EXPECT_EQ(Names(), (std::vector<std::string>{"..", "b.txt", "a.txt"}));
            EXPECT_EQ(SortArrow(platform::kColumnSize), HDF_SORTUP);
            EXPECT_EQ(SortArrow(platform::kColumnName), 0);
        }
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "a.txt", "b.txt"}));
    EXPECT_EQ(SortArrow(platform::kColumnSize), HDF_SORTDOWN);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("a.txt"));
    EXPECT_FALSE(IsSelected(RowOf("b.txt")));
    EXPECT_EQ(FocusedRow(), RowOf("a.txt"));
}

struct PatternCase {
    const char* text;    // under the root; "" is the root itself
    const char* folder;  // the folder the list shows, under the root
    std::vector<std::string> names;
};

class FolderTexts : public FileListFixture, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(FolderTexts, SplitIntoTheFolderAndAPattern) {
    tree_.MakeDir("sub");
    tree_.MakeFile("a.TXT");
    tree_.MakeFile("b.txt");
    tree_.MakeFile("c.md");
    tree_.MakeFile("README");
    const PatternCase& c = GetParam();
    // The text is joined directly to the root, which ends with its separator. Only what follows
    // the last separator is a pattern, so "sub" filters the root's files while "sub/" opens the
    // folder. A pattern never hides folders, ignores case, and "*." takes only names without an
    // extension.
    Create(tree_.Root() + c.text);
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root() + c.folder);
    EXPECT_EQ(Names(), c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FolderTexts,
    ::testing::Values(PatternCase{"", "", {"..", "sub", "a.TXT", "b.txt", "c.md", "README"}},
                      PatternCase{"*.*", "", {"..", "sub", "a.TXT", "b.txt", "c.md", "README"}},
                      PatternCase{"*.txt", "", {"..", "sub", "a.TXT", "b.txt"}},
                      PatternCase{"?.md", "", {"..", "sub", "c.md"}},
                      PatternCase{"*.", "", {"..", "sub", "README"}},
                      PatternCase{"readme", "", {"..", "sub", "README"}},
                      PatternCase{"sub", "", {"..", "sub"}}, PatternCase{"sub\\", "sub\\", {".."}},
                      PatternCase{"sub/", "sub\\", {".."}},
                      PatternCase{"sub\\*.txt", "sub\\", {".."}}));

TEST_F(FileList, AFolderTextIsWrittenAsWindowsWritesIt) {
    tree_.MakeFile("a.txt");
    std::string text = tree_.Root();
    // The next line changes the case of the first character, which is a drive letter only if a
    // colon follows it.
    ASSERT_EQ(text[1], ':');
    // The cast is needed because tolower is undefined for a negative char. A root on drive C now
    // starts with "c:/", and the list must answer with the capital letter and the backslashes.
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    std::replace(text.begin(), text.end(), '\\', '/');
    Create(text);
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "a.txt"}));
}

TEST_F(FileList, AFolderThatCannotBeReadShowsOnlyTheParentRowAndAsksNothing) {
    Create(tree_.Path("nothing/here/"));
    EXPECT_EQ(Names(), (std::vector<std::string>{".."}));
    // The folder text is kept as given even though nothing could be listed, so the list still says
    // where it was sent.
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Path("nothing/here/"));
    // A drive the system does not have, as a card reader without its card: no "not ready" box.
    EXPECT_NE(GetErrorMode() & SEM_FAILCRITICALERRORS, 0u);
    platform::SetFileListFolder(kList, "Q:\\");
    EXPECT_EQ(Names(), (std::vector<std::string>{".."}));
    EXPECT_EQ(platform::FileListFolder(kList), "Q:\\");
}

TEST_F(FileList, TheEmptyTextShowsOneRowPerDriveWithoutParent) {
    Create("");
    EXPECT_EQ(platform::FileListFolder(kList), "");
    const std::vector<std::string> drives = platform::DriveRoots();
    ASSERT_FALSE(drives.empty());
    // The rows must follow the order of DriveRoots exactly, and the equality also shows that no
    // ".." was added: there is nothing above the list of drives.
    EXPECT_EQ(Names(), drives);
    for (int row = 0; row < Shown(); ++row) {
        EXPECT_EQ(platform::FileListRowState(kList, row), platform::kItemDirectory);
    }
    EXPECT_NE(RowOf("C:\\"), -1);
}

TEST_F(FileList, TheFocusedRowAreaIsInTheWindowsCoordinatesAndInSight) {
    for (int i = 0; i < 200; ++i) {
        // Counting from 1000 gives every number four digits, so the order by name is the order by
        // number. After the parent row, row 150 is "f1149.txt".
        tree_.MakeFile("f" + std::to_string(1000 + i) + ".txt");
    }
    Create(tree_.Root());
    MoveWindow(List(), 10, 20, 600, 300, TRUE);
    // The window is only 300 pixels high, too little for 150 rows, so this row comes into sight
    // only if selecting it scrolls the list.
    platform::SetFileListRowSelected(kList, 150, true);
    const platform::Geometry area = platform::FileListFocusedRowArea(kList);
    RECT row{};
    ListView_GetItemRect(List(), 150, &row, LVIR_BOUNDS);
    EXPECT_GE(area.y, 20);
    EXPECT_LE(area.y + area.height, 20 + 300);
    EXPECT_GT(area.height, 0);
    POINT corner{area.x, area.y};
    // The area is given in the main window's coordinates and the control's rectangle in the list's
    // own. Mapping the corner into the list lets the two tops be compared.
    MapWindowPoints(platform::win32::WindowHandle(kWindow), List(), &corner, 1);
    EXPECT_EQ(corner.y, row.top);
}

}  // namespace
