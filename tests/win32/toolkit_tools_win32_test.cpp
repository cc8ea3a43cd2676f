// The controls of the tools' windows as the system holds them: the table's list view (owner
// data, its styles and columns, the rows it holds and asks for, the selection and focus it and
// the layer agree on), the edit field, check boxes and radio buttons read back through their
// own messages, and a tool's window owned by the main one, closed by Escape through the
// layer's own message loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/table.h"
#include "platform/toolkit.h"
#include "platform/win32/layer.h"
#include "platform/windows.h"
#include "support/queued_events.h"
#include "win32/support/win_toolkit.h"

namespace {

using platform::ControlEventType;
using platform::EventKind;
using platform::win32::ControlHandle;
using testing_support::CountReports;
using testing_support::TakeQueuedEvents;
using win_toolkit::TextOf;

// These are the layer's own ids, chosen by the test; WindowHandle and ControlHandle turn them into
// the HWNDs that the Win32 calls below need.
constexpr int kWindow = 0;
constexpr int kToolWindow = 6;
constexpr int kTable = 400;
constexpr int kField = 401;
constexpr int kBox = 402;
constexpr int kFirst = 403;
constexpr int kSecond = 404;
constexpr int kThird = 405;

// The tests compare each title, width and alignment with what the list's header holds. The column
// count 3 is written out again in the first test, so a column added here has to be added there
// too. The accented title also exercises the conversion to wide text.
const std::vector<platform::TableColumn> kColumns = {
    {"Chemin", 200, false},
    {"Taille", 70, true},
    {"Modifié le", 110, false},
};

// Supplies the table's cells and remembers which rows were asked for. The text carries its own row
// and column, so a wrong cell shows in a failed comparison, and a row asked for repeatedly counts
// once in the set.
struct Source {
    std::string Cell(int row, int column) {
        asked.insert(row);
        return "ligne " + std::to_string(row) + " colonne " + std::to_string(column) + " é";
    }
    // The callback captures this, so the Source has to stay in place for as long as a table can
    // ask it for text.
    platform::TableRows Rows() {
        return {[this](int row, int column) { return Cell(row, column); }, {}};
    }
    std::set<int> asked;
};

// An owner-data list stores no text: reading an item makes it ask for the cell, so the call ends
// in Source::Cell and adds the row to `asked`. The buffer's 256 characters include the terminator.
std::wstring CellOf(HWND list, int row, int column) {
    wchar_t text[256] = {};
    ListView_GetItemText(list, row, column, text, 256);
    return text;
}

bool Checked(int id) {
    return SendMessageW(ControlHandle(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsTabStop(int id) {
    return (GetWindowLongW(ControlHandle(id), GWL_STYLE) & WS_TABSTOP) != 0;
}

// A key pressed on `target`, taken from the queue by the layer's own loop as the user's keys
// are (whichever window the window manager has made active meanwhile).
void KeyThroughTheLoop(HWND target, WORD key) {
    // Posted, not sent: SendMessageW would go straight to the window procedure and skip the
    // message loop, where the key is meant to be handled.
    PostMessageW(target, WM_KEYDOWN, key, 1);
    // The low word of the last argument is the repeat count, 1. Bit 30 says the key was down
    // before and bit 31 that it is being released, as in a real key-up message.
    PostMessageW(target, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
    platform::ProcessPendingToolkitEvents();
}

class ToolControls : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(platform::OpenWindow(kWindow, 640, 420, "Outils",
                                       platform::kWindowSystemMenu | platform::kWindowSizeable),
                  kWindow);
        // Opening a window may queue events of its own; dropping them lets a test count just what
        // it causes.
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        // The tool window goes first because closing its owner would take it along. Tests that
        // never opened it, or have already lost it, make this call too.
        platform::CloseWindowById(kToolWindow);
        platform::CloseWindowById(kWindow);
        platform::DiscardPendingEvents();
    }
    // A new one for each test, since the framework builds a new fixture object each time. It is
    // destroyed after TearDown has closed the windows, so a table's callback does not outlive it.
    Source source_;
};

TEST_F(ToolControls, ATableIsAnOwnerDataReportListWithTheProgramsColumns) {
    struct Case {
        unsigned flags;
        bool singleRow;
        bool gridLines;
        bool sunken;
    };
    // With no flags the list takes a single row and has neither grid lines nor a sunken edge; the
    // second case turns all three around.
    const Case cases[] = {
        {0, true, false, false},
        {platform::kExtendedSelection | platform::kGridLines | platform::kBorderSunken, false, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ASSERT_TRUE(
            platform::CreateTable(kTable, 10, 10, 420, 300, kColumns, source_.Rows(), c.flags));
        // Fetched again on each pass, because the table is created anew under the same id.
        HWND list = ControlHandle(kTable);
        const LONG style = GetWindowLongW(list, GWL_STYLE);
        // The view type is a value in two bits, not a flag: LVS_LIST is 3 and contains the bit of
        // LVS_REPORT, 1, so the masked value is compared whole.
        EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
        EXPECT_NE(style & LVS_OWNERDATA, 0);
        EXPECT_NE(style & LVS_SHOWSELALWAYS, 0);
        EXPECT_NE(style & LVS_NOSORTHEADER, 0) << "the titles are no buttons";
        EXPECT_NE(style & WS_TABSTOP, 0);
        EXPECT_EQ((style & LVS_SINGLESEL) != 0, c.singleRow);
        // Full-row selection and grid lines are the list view's own extended styles, read by a
        // message; the sunken edge is a window style and comes from GWL_EXSTYLE.
        const DWORD extended = ListView_GetExtendedListViewStyle(list);
        EXPECT_NE(extended & LVS_EX_FULLROWSELECT, 0u);
        EXPECT_EQ((extended & LVS_EX_GRIDLINES) != 0, c.gridLines);
        EXPECT_EQ((GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, c.sunken);

        EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(list)), 3);
        for (int column = 0; column < 3; ++column) {
            wchar_t title[64] = {};
            LVCOLUMNW settings{};
            // The mask names the fields the list is to fill in. The title is copied into the
            // caller's buffer, so its pointer and size have to be set before the call.
            settings.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            settings.pszText = title;
            settings.cchTextMax = 64;
            ASSERT_TRUE(ListView_GetColumn(list, column, &settings));
            const platform::TableColumn& wanted = kColumns[static_cast<std::size_t>(column)];
            EXPECT_EQ(std::wstring(title), platform::win32::WideText(wanted.title));
            EXPECT_EQ(settings.cx, wanted.width);
            EXPECT_EQ(settings.fmt & LVCFMT_JUSTIFYMASK,
                      wanted.alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT);
        }
    }
}

TEST_F(ToolControls, TheListHoldsAMillionRowsAndAsksOnlyForThoseItShows) {
    ASSERT_TRUE(platform::CreateTable(kTable, 10, 10, 420, 300, kColumns, source_.Rows(), 0));
    HWND list = ControlHandle(kTable);
    platform::SetTableRowCount(kTable, 1000000);
    // Paints at once instead of waiting for the queue, so the list has asked for its visible rows
    // before they are counted.
    UpdateWindow(list);
    platform::ProcessPendingToolkitEvents();
    EXPECT_EQ(ListView_GetItemCount(list), 1000000);
    // Checked before the CellOf calls below, which add rows of their own to the set. The bound is
    // loose: a list 300 high shows far fewer than 100 rows.
    EXPECT_LT(source_.asked.size(), 100u);
    EXPECT_EQ(CellOf(list, 999999, 2), L"ligne 999999 colonne 2 é");
    EXPECT_EQ(CellOf(list, 0, 0), L"ligne 0 colonne 0 é");

    // Fewer rows: the list holds as many, and shows the first.
    platform::SetTableFocusedRow(kTable, 999000);
    // The focused row 999000 no longer exists among rows 0 to 2, so the selection and focus must
    // be gone and the view scrolled back to the top.
    platform::SetTableRowCount(kTable, 3);
    EXPECT_EQ(ListView_GetItemCount(list), 3);
    EXPECT_EQ(ListView_GetTopIndex(list), 0);
    EXPECT_EQ(ListView_GetSelectedCount(list), 0u);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), -1);
}

TEST_F(ToolControls, TheLayerAndTheListAgreeOnTheSelectionAndTheFocus) {
    ASSERT_TRUE(platform::CreateTable(kTable, 10, 10, 420, 300, kColumns, source_.Rows(),
                                      platform::kExtendedSelection));
    HWND list = ControlHandle(kTable);
    platform::SetTableRowCount(kTable, 500);

    // What the program chooses, the list shows.
    platform::SetTableFocusedRow(kTable, 40);
    platform::SetTableRowSelected(kTable, 44, true);
    // Two because focusing row 40 selected it as well, and selecting row 44 left it so.
    EXPECT_EQ(ListView_GetSelectedCount(list), 2u);
    EXPECT_EQ(ListView_GetItemState(list, 44, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 40);
    EXPECT_TRUE(TakeQueuedEvents().empty());

    // What the list is told by others (a user's tool, the keyboard), the layer knows, and it
    // is reported once.
    ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
    // Index -1 applies the state to the whole list in one call, so 500 selected rows are expected
    // to give one Change, not 500.
    EXPECT_EQ(platform::TableSelectedRows(kTable).size(), 500u);
    EXPECT_EQ(CountReports(TakeQueuedEvents(), ControlEventType::Change, kTable), 1);
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list, 7, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(platform::TableSelectedRows(kTable), std::vector<int>{7});
    EXPECT_EQ(platform::TableFocusedRow(kTable), 7);
    // Clearing the selection and then choosing row 7 are two calls, yet they count as one report
    // because the queue is read after both.
    EXPECT_EQ(CountReports(TakeQueuedEvents(), ControlEventType::Change, kTable), 1);
}

TEST_F(ToolControls, FieldAndButtonsAreTheSystemsOwnWithTheLayersStates) {
    ASSERT_TRUE(platform::CreateEditField(kField, 10, 10, 200, 24, "été", platform::kBorderSunken));
    ASSERT_TRUE(platform::CreateCheckBox(kBox, 10, 40, 200, 22, "Par &contenu", true));
    ASSERT_TRUE(platform::CreateRadioButton(kFirst, 10, 70, 200, 22, "Un", 3, false));
    ASSERT_TRUE(platform::CreateRadioButton(kSecond, 10, 94, 200, 22, "Deux", 3, true));
    ASSERT_TRUE(platform::CreateRadioButton(kThird, 10, 118, 200, 22, "Trois", 3, false));
    // Empties the queue so that the counts below start from nothing.
    TakeQueuedEvents();

    HWND field = ControlHandle(kField);
    wchar_t className[32] = {};
    GetClassNameW(field, className, 32);
    EXPECT_EQ(std::wstring(className), L"Edit");
    EXPECT_EQ(TextOf(field), L"été");
    EXPECT_EQ(GetWindowLongW(field, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_NE(GetWindowLongW(field, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // A character typed is the user's change; the program's text is not.
    SendMessageW(field, WM_CHAR, L'x', 1);
    // The x lands after the initial text, so the caret already stood at its end.
    EXPECT_EQ(platform::ControlText(kField), "étéx");
    EXPECT_EQ(CountReports(TakeQueuedEvents(), ControlEventType::Change, kField), 1);
    platform::SetControlText(kField, "nouveau");
    EXPECT_EQ(TextOf(field), L"nouveau");
    EXPECT_TRUE(TakeQueuedEvents().empty());
    DWORD from = 0;
    DWORD to = 0;
    // Equal start and end mean a caret with nothing selected; "nouveau" has 7 characters, so 7 is
    // its end.
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 7u) << "the caret after the program's text";
    EXPECT_EQ(to, 7u);

    HWND box = ControlHandle(kBox);
    EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_EQ(TextOf(box), L"Par &contenu") << "the ampersand marks the access key";
    EXPECT_TRUE(Checked(kBox));
    // BM_CLICK acts as a mouse click, notification to the parent included, so it counts as the
    // user's change, unlike SetControlChecked below.
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_FALSE(Checked(kBox));
    EXPECT_EQ(CountReports(TakeQueuedEvents(), ControlEventType::Change, kBox), 1);
    platform::SetControlChecked(kBox, true);
    EXPECT_TRUE(Checked(kBox));
    EXPECT_TRUE(TakeQueuedEvents().empty());

    for (int id : {kFirst, kSecond, kThird}) {
        // Unlike the automatic kind, a plain BS_RADIOBUTTON does not check itself or clear its
        // neighbours when clicked, so the changes seen below are the layer's work.
        EXPECT_EQ(GetWindowLongW(ControlHandle(id), GWL_STYLE) & BS_TYPEMASK, BS_RADIOBUTTON);
    }
    EXPECT_TRUE(Checked(kSecond));
    // The tab stop goes with the check mark, so Tab reaches the group at its chosen button; after
    // the click it has to move from kSecond to kThird.
    EXPECT_FALSE(IsTabStop(kFirst));
    EXPECT_TRUE(IsTabStop(kSecond));
    EXPECT_FALSE(IsTabStop(kThird));
    SendMessageW(ControlHandle(kThird), BM_CLICK, 0, 0);
    EXPECT_FALSE(Checked(kSecond));
    EXPECT_TRUE(Checked(kThird));
    EXPECT_TRUE(IsTabStop(kThird));
    EXPECT_FALSE(IsTabStop(kSecond));
    EXPECT_EQ(CountReports(TakeQueuedEvents(), ControlEventType::Change, kThird), 1);
    // Given the focus by the program, an unchecked button stays unchecked.
    platform::FocusControl(kFirst);
    EXPECT_FALSE(Checked(kFirst));
    EXPECT_TRUE(TakeQueuedEvents().empty());
}

TEST_F(ToolControls, AToolWindowIsOwnedAndEscapeThroughTheLoopAsksItToClose) {
    ASSERT_EQ(platform::OpenOwnedWindow(kToolWindow, kWindow, 300, 200, "Versions de ce fichier",
                                        platform::kWindowSystemMenu | platform::kWindowSizeable |
                                            platform::kWindowClosedByEscape),
              kToolWindow);
    HWND tool = platform::win32::WindowHandle(kToolWindow);
    HWND main = platform::win32::WindowHandle(kWindow);
    EXPECT_EQ(GetWindow(tool, GW_OWNER), main);
    EXPECT_EQ(GetWindowLongW(tool, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0) << "no task bar entry";
    EXPECT_NE(GetWindowLongW(tool, GWL_STYLE) & WS_THICKFRAME, 0);
    // The owner still takes input: the tool window is not modal.
    EXPECT_TRUE(IsWindowEnabled(main));
    // The size given at opening is that of the client area, without frame and title bar.
    const RECT client = win_toolkit::ClientAreaOf(tool);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);

    ASSERT_TRUE(platform::CreateEditField(kField, 10, 10, 200, 24, "", 0));
    TakeQueuedEvents();
    // The key goes to the field, not to the tool window, so the loop has to find the window the
    // focused control belongs to.
    KeyThroughTheLoop(ControlHandle(kField), VK_ESCAPE);
    const std::vector<platform::Event> events = TakeQueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::CloseRequest);
    EXPECT_EQ(events[0].window, kToolWindow);
    // Escape yields a request and nothing more; the window stays until the program closes it.
    EXPECT_TRUE(IsWindow(tool));

    // Its owner goes, and takes it along.
    platform::CloseWindowById(kWindow);
    // Windows destroys owned windows together with their owner; the next check makes sure the
    // layer's own record follows.
    EXPECT_FALSE(IsWindow(tool));
    EXPECT_FALSE(platform::IsWindowOpen(kToolWindow));
}

}  // namespace
