// The controls of the tools' windows as the user drives them, the same cases on both systems:
// a table over rows the program owns (a million of them opened without asking for each), the
// field whose every change is reported, check boxes and radio groups, and the window a tool
// opens beside the main one. Each user action is reported once; what the program sets, never.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/table.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "support/queued_events.h"
#include "support/toolkit_probe.h"

namespace {

using platform::ControlEventType;
using platform::EventKind;
using testing_support::ControlKey;
using testing_support::CountReports;
using testing_support::MouseButton;
using testing_support::TakeQueuedEvents;

constexpr int kWindow = 0;
constexpr int kToolWindow = 5;
constexpr int kTable = 300;
constexpr int kField = 301;
constexpr int kBox = 302;
constexpr int kBefore = 303;
constexpr int kAfter = 304;
constexpr int kByDate = 310;
constexpr int kByContent = 311;
constexpr int kByName = 312;
constexpr int kHere = 313;
constexpr int kThere = 314;
constexpr int kToolField = 320;

// Both the colour the rows hand out and the one looked for on the screen.
constexpr platform::Rgb kRed{200, 0, 0};

// The tests read the titles and widths back from here. The widths add up to 350, within the 420
// pixels of the table.
const std::vector<platform::TableColumn> kColumns = {
    {"Nom", 150, false},
    {"Taille", 80, true},
    {"Modifié le", 120, false},
};

// The program's rows: what the table asks for is counted, row by row.
struct Source {
    // Counts the tests' own calls as well as the table's, so a test that compares a cell with
    // Cell() adds that row to rowsAsked.
    std::string Cell(int row, int column) {
        ++cellsAsked;
        rowsAsked.insert(row);
        switch (column) {
            case 0:
                return "fichier " + std::to_string(row) + " été.txt";
            case 1:
                // Every third row has no size: its description leaves the column out.
                return row % 3 == 2 ? std::string() : std::to_string(row * 7) + " Ko";
            default:
                return "14/06/2024 10:" + std::to_string(10 + row % 50);
        }
    }
    // Both functions keep a pointer to this Source, so it has to stay in place for as long as the
    // table may ask. The fixture sees to that: TearDown closes the window before source_ goes.
    platform::TableRows Rows() {
        return {[this](int row, int column) { return Cell(row, column); },
                [this](int row) -> std::optional<platform::Rgb> {
                    // Only even rows have a colour. The flag is read at each call, so turning it
                    // off shows once the table asks again.
                    return row % 2 == 0 && coloured ? std::optional(kRed) : std::nullopt;
                }};
    }
    // Starts a new count for the next phase of a test; the colour flag is left as it is.
    void Forget() {
        cellsAsked = 0;
        rowsAsked.clear();
    }

    int cellsAsked = 0;
    // Holds distinct rows in order: its size is the number of rows asked for, however many cells
    // each took, and its two ends are the lowest and the highest row.
    std::set<int> rowsAsked;
    bool coloured = true;
};

// The first event to come (a bounded wait), and all that came with it.
std::vector<platform::Event> AwaitEvents() {
    std::vector<platform::Event> events;
    // If nothing comes within five seconds the list may be empty, and the caller's check on its
    // size fails rather than hangs. The current event is copied before the others are taken.
    if (platform::WaitForEventFor(5000) != EventKind::None) {
        events.push_back(platform::CurrentEvent());
    }
    const std::vector<platform::Event> more = TakeQueuedEvents();
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

// Kinds and types appear as the numbers of their enumerators; no events give an empty text.
std::string Describe(const std::vector<platform::Event>& events) {
    std::string text;
    for (const platform::Event& e : events) {
        text += "[kind " + std::to_string(static_cast<int>(e.kind)) + " type " +
                std::to_string(static_cast<int>(e.type)) + " source " + std::to_string(e.source) +
                " window " + std::to_string(e.window) + "] ";
    }
    return text;
}

// Exactly one report of the user's action, of that type and control, in this window.
void ExpectOneReport(ControlEventType type, int source, int window = kWindow) {
    const std::vector<platform::Event> events = AwaitEvents();
    // Guards the reads of events[0] below. A fatal failure leaves this helper only, so the calling
    // test goes on to its next line.
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].kind, EventKind::ControlEvent);
    EXPECT_EQ(events[0].type, type) << Describe(events);
    EXPECT_EQ(events[0].source, source);
    EXPECT_EQ(events[0].window, window);
}

void ExpectNoReport() {
    // Unlike AwaitEvents, this adds no wait of its own: it judges what is queued when it is
    // called.
    const std::vector<platform::Event> events = TakeQueuedEvents();
    EXPECT_TRUE(events.empty()) << Describe(events);
}

// Gives the control the keyboard and waits (bounded) until it keeps it: a window manager may
// still be handing the keyboard to the window shown before, which takes it back.
bool KeepsTheKeyboard(int window, int control) {
    // A window that does not become active uses up one of the twenty attempts, as does a focus
    // lost during the short wait.
    for (int attempt = 0; attempt < 20; ++attempt) {
        platform::ActivateWindowById(window);
        if (!testing_support::WaitUntilActive(window)) {
            continue;
        }
        platform::FocusControl(control);
        // What is still on its way arrives meanwhile, or nothing does.
        platform::WaitForEventFor(100);
        // Drops the events of the handover, so that the test counts only what its own actions
        // cause.
        TakeQueuedEvents();
        if (platform::FocusedControl() == control) {
            return true;
        }
    }
    return false;
}

// Both ends are included: Range(2, 5) is 2, 3, 4, 5. A first row above the last gives an empty
// list.
std::vector<int> Range(int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) {
        rows.push_back(row);
    }
    return rows;
}

// Gives each test an active main window, an empty event queue and a fresh Source. The helpers keep
// to the same rule: events caused by preparing a test are taken away before its user actions, so
// that the counts of reports stay exact.
class ToolControls : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(platform::OpenWindow(kWindow, 640, 420, "Contrôles des outils",
                                       platform::kWindowSystemMenu | platform::kWindowSizeable),
                  kWindow);
        // The simulated keys need a window that has the keyboard, so the test waits for it, then
        // drops the events that opening brought.
        ASSERT_TRUE(testing_support::WaitUntilActive(kWindow));
        TakeQueuedEvents();
    }
    void TearDown() override {
        // Runs even when a test opened no tool window or has closed the main one itself, so
        // closing must accept an id that is not open.
        platform::CloseWindowById(kToolWindow);
        platform::CloseWindowById(kWindow);
        // What is left in the queue would otherwise be counted by the next test.
        platform::DiscardPendingEvents();
    }

    void MakeTable(int rows, unsigned flags = 0) {
        // The create call names no window, so the window is set first. A test may call this twice:
        // the second table then takes the place of the first under the same id. Without flags, the
        // table holds one chosen row at most.
        platform::UseWindowForControls(kWindow);
        ASSERT_TRUE(
            platform::CreateTable(kTable, 10, 10, 420, 300, kColumns, source_.Rows(), flags));
        // The rows exist only from here on, so focus and selection are set after this.
        platform::SetTableRowCount(kTable, rows);
    }
    void FocusTable() {
        platform::FocusControl(kTable);
        ASSERT_EQ(platform::FocusedControl(), kTable);
        // Takes away whatever the focus brought, so that the first report a test counts comes from
        // its own action.
        TakeQueuedEvents();
    }
    static void Press(ControlKey key, unsigned modifiers = platform::kNoModifier) {
        testing_support::PressControlKeyAsUser(key, modifiers);
    }

    Source source_;
};

// ---- The table ------------------------------------------------------------------------------

TEST_F(ToolControls, ATableShowsTheProgramsRowsUnderItsColumns) {
    MakeTable(50);
    EXPECT_EQ(platform::TableRowCount(kTable), 50);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(testing_support::TableColumnTitle(kTable, column),
                  kColumns[static_cast<std::size_t>(column)].title);
        EXPECT_EQ(platform::TableColumnWidth(kTable, column),
                  kColumns[static_cast<std::size_t>(column)].width);
        // First, middle and last row. They also cover the size column's cases: "0 Ko" for row 0,
        // an empty cell for row 17, as 17 % 3 is 2, and "343 Ko" for row 49.
        for (int row : {0, 17, 49}) {
            EXPECT_EQ(testing_support::TableCellShown(kTable, row, column),
                      source_.Cell(row, column))
                << row << ", " << column;
        }
    }
    // A width set by the program must stay unreported too; the check at the end of the test covers
    // it.
    platform::SetTableColumnWidth(kTable, 1, 95);
    EXPECT_EQ(platform::TableColumnWidth(kTable, 1), 95);

    // New rows: the count changes, nothing stays chosen, the table shows them.
    platform::SetTableFocusedRow(kTable, 20);
    // Row 20 is beyond the new count of 5. Setting a count clears both focus and selection, so a
    // program that wants a row chosen has to set it again afterwards.
    platform::SetTableRowCount(kTable, 5);
    EXPECT_EQ(platform::TableRowCount(kTable), 5);
    EXPECT_EQ(platform::TableFocusedRow(kTable), -1);
    EXPECT_TRUE(platform::TableSelectedRows(kTable).empty());
    EXPECT_EQ(testing_support::TableCellShown(kTable, 4, 0), source_.Cell(4, 0));
    ExpectNoReport();
}

TEST_F(ToolControls, AMillionRowsOpenAskingOnlyForTheRowsInSight) {
    constexpr int kMillion = 1000000;
    MakeTable(kMillion);
    // Painting is what makes the table ask for its cells, so it is forced here, before the counts
    // are read.
    platform::RepaintWindowNow(kWindow);
    TakeQueuedEvents();
    EXPECT_EQ(platform::TableRowCount(kTable), kMillion);
    // Three hundred pixels hold some twenty rows; the bound leaves room for any style.
    RecordProperty("cells_asked_on_opening", source_.cellsAsked);
    RecordProperty("rows_asked_on_opening", static_cast<int>(source_.rowsAsked.size()));
    // Shows that the table did paint: with no cell asked for, the upper bounds below would hold
    // without proving anything.
    EXPECT_GT(source_.cellsAsked, 0);
    EXPECT_LT(source_.rowsAsked.size(), 200u);
    // The highest row counts as well as their number: a single look at the last row would pass the
    // size check and fail this one.
    EXPECT_TRUE(source_.rowsAsked.empty() || *source_.rowsAsked.rbegin() < 200);

    source_.Forget();
    // Setting the focused row also chooses it and scrolls it into sight, which moves the rows
    // asked for to the other end of the table.
    platform::SetTableFocusedRow(kTable, kMillion - 1);
    platform::RepaintWindowNow(kWindow);
    TakeQueuedEvents();
    EXPECT_EQ(platform::TableFocusedRow(kTable), kMillion - 1);
    EXPECT_EQ(platform::TableSelectedRows(kTable), std::vector<int>{kMillion - 1});
    EXPECT_EQ(testing_support::TableCellShown(kTable, kMillion - 1, 0),
              source_.Cell(kMillion - 1, 0));
    EXPECT_LT(source_.rowsAsked.size(), 200u);
    // The lowest row asked for must be 999800 or above. The set has at least one row here, because
    // the comparison just before called Cell itself.
    EXPECT_GE(*source_.rowsAsked.begin(), kMillion - 200) << "the rows in sight at the end";

    // Every row changed: only those in sight are asked for again.
    source_.Forget();
    // The last row is included in the range. The program may thus declare the whole table changed
    // without causing a million calls.
    platform::RefreshTableRows(kTable, 0, kMillion - 1);
    platform::RepaintWindowNow(kWindow);
    TakeQueuedEvents();
    RecordProperty("rows_asked_on_refresh", static_cast<int>(source_.rowsAsked.size()));
    EXPECT_LT(source_.rowsAsked.size(), 200u);
    ExpectNoReport();
}

TEST_F(ToolControls, TheKeyboardMovesTheFocusRowAndEachMoveIsReportedOnce) {
    // No flags, so one row at most can be chosen, which the Shift move below relies on.
    MakeTable(20);
    FocusTable();
    // Coming in, the focus lands on the first row without choosing it, and reports nothing.
    EXPECT_EQ(platform::TableFocusedRow(kTable), 0);
    EXPECT_TRUE(platform::TableSelectedRows(kTable).empty());

    struct Move {
        ControlKey key;
        unsigned modifiers;
        int focused;
    };
    // Each move starts where the one before ended, so their order matters: 0 to 1, 2, then 19 as
    // the last of twenty rows, 18, back to 0, and 1.
    const Move moves[] = {
        {ControlKey::Down, platform::kNoModifier, 1},
        {ControlKey::Down, platform::kNoModifier, 2},
        {ControlKey::End, platform::kNoModifier, 19},
        {ControlKey::Up, platform::kNoModifier, 18},
        {ControlKey::Home, platform::kNoModifier, 0},
        // One row at most: Shift chooses no more.
        {ControlKey::Down, platform::kShift, 1},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.focused);
        Press(move.key, move.modifiers);
        EXPECT_EQ(platform::TableFocusedRow(kTable), move.focused);
        // With one row at most, the chosen row follows the focus, so both are compared with the
        // same number.
        EXPECT_EQ(platform::TableSelectedRows(kTable), std::vector<int>{move.focused});
        ExpectOneReport(ControlEventType::Change, kTable);
    }
    // Sideways, the rows stay.
    Press(ControlKey::Right);
    // A report caused by the sideways key would still be queued and would make the next check
    // count two events instead of one.
    EXPECT_EQ(platform::TableFocusedRow(kTable), 1);

    // Enter activates the focused row without moving it, so the report is RowActivated and not
    // Change.
    testing_support::PressKeyAsUser({platform::Key::Enter});
    ExpectOneReport(ControlEventType::RowActivated, kTable);
    EXPECT_EQ(platform::TableFocusedRow(kTable), 1);

    // The window hands Enter to the program elsewhere; on a row, the table keeps it.
    platform::DeliverKeyStrokes(kWindow, {{platform::Key::Enter}});
    // If the window took the key, the event would be KeyPressed and the check of its kind would
    // fail.
    testing_support::PressKeyAsUser({platform::Key::Enter});
    ExpectOneReport(ControlEventType::RowActivated, kTable);
    // An empty list ends the delivery of Enter to the program.
    platform::DeliverKeyStrokes(kWindow, {});
}

TEST_F(ToolControls, ShiftCtrlAndCtrlAChooseSeveralRowsWhereTheTableAllowsIt) {
    MakeTable(30, platform::kExtendedSelection);
    FocusTable();
    // A plain click sets the row from which a Shift click counts: 2 here, so that Shift on row 5
    // gives 2 to 5. Each report is taken before the next action, so that each action is judged by
    // its own.
    testing_support::ClickTableRowAsUser(kTable, 2);
    ExpectOneReport(ControlEventType::Change, kTable);
    testing_support::ClickTableRowAsUser(kTable, 5, MouseButton::Left, platform::kShift);
    EXPECT_EQ(platform::TableSelectedRows(kTable), Range(2, 5));
    ExpectOneReport(ControlEventType::Change, kTable);
    // Ctrl adds row 8 to the four chosen rows, leaves 6 and 7 out, and takes the focus along.
    testing_support::ClickTableRowAsUser(kTable, 8, MouseButton::Left, platform::kControl);
    EXPECT_EQ(platform::TableSelectedRows(kTable), (std::vector<int>{2, 3, 4, 5, 8}));
    EXPECT_EQ(platform::TableFocusedRow(kTable), 8);
    ExpectOneReport(ControlEventType::Change, kTable);
    // A plain click drops the five chosen rows and becomes the new starting point, so Shift with
    // Down then gives 10 and 11.
    testing_support::ClickTableRowAsUser(kTable, 10);
    EXPECT_EQ(platform::TableSelectedRows(kTable), std::vector<int>{10});
    ExpectOneReport(ControlEventType::Change, kTable);
    Press(ControlKey::Down, platform::kShift);
    EXPECT_EQ(platform::TableSelectedRows(kTable), Range(10, 11));
    ExpectOneReport(ControlEventType::Change, kTable);
    // Choosing all thirty rows is one action and so gives one report, not one for each row.
    Press(ControlKey::LetterA, platform::kControl);
    EXPECT_EQ(platform::TableSelectedRows(kTable), Range(0, 29));
    EXPECT_TRUE(platform::IsTableRowSelected(kTable, 17));
    ExpectOneReport(ControlEventType::Change, kTable);
}

TEST_F(ToolControls, ClicksChooseARowADoubleClickActivatesItARightClickOnlyReports) {
    MakeTable(30, platform::kExtendedSelection);
    FocusTable();
    // Compared at the end of the test: a menu opened by a right click would raise the count.
    const int windowsBefore = testing_support::ShownWindowCount();
    testing_support::ClickTableRowAsUser(kTable, 3);
    EXPECT_EQ(platform::TableFocusedRow(kTable), 3);
    EXPECT_EQ(platform::TableSelectedRows(kTable), std::vector<int>{3});
    ExpectOneReport(ControlEventType::Change, kTable);

    testing_support::DoubleClickTableRowAsUser(kTable, 4);
    const std::vector<platform::Event> activated = TakeQueuedEvents();
    // Only the activations are counted, because the clicks that make up a double click may also
    // report the change of row.
    EXPECT_EQ(CountReports(activated, ControlEventType::RowActivated, kTable), 1)
        << Describe(activated);
    EXPECT_EQ(platform::TableFocusedRow(kTable), 4);

    // A right click on a row outside the selection chooses that row alone; on a chosen row it
    // keeps the selection. Either way it is reported, and nothing opens.
    testing_support::ClickTableRowAsUser(kTable, 6, MouseButton::Left, platform::kShift);
    // Takes away the report of the Shift click, which chose rows 4 to 6 counting from the
    // double-clicked row 4. Row 5 is thus inside the selection for the right click that follows,
    // and row 9 outside it.
    TakeQueuedEvents();
    testing_support::ClickTableRowAsUser(kTable, 5, MouseButton::Right);
    EXPECT_EQ(platform::TableSelectedRows(kTable), Range(4, 6));
    std::vector<platform::Event> events = TakeQueuedEvents();
    EXPECT_EQ(CountReports(events, ControlEventType::RightClick, kTable), 1) << Describe(events);
    testing_support::ClickTableRowAsUser(kTable, 9, MouseButton::Right);
    EXPECT_EQ(platform::TableSelectedRows(kTable), std::vector<int>{9});
    EXPECT_EQ(platform::TableFocusedRow(kTable), 9);
    events = TakeQueuedEvents();
    // Choosing row 9 may bring a Change as well, so only the right clicks are counted.
    EXPECT_EQ(CountReports(events, ControlEventType::RightClick, kTable), 1) << Describe(events);
    EXPECT_EQ(testing_support::ShownWindowCount(), windowsBefore);
}

TEST_F(ToolControls, WhatTheProgramChoosesInATableIsReadBackAndReportsNothing) {
    // The same steps run on a table with one row at most and on one that allows several; the
    // expected selection differs only where rows 5 and 7 could both be chosen.
    for (const unsigned flags : {0u, unsigned{platform::kExtendedSelection}}) {
        SCOPED_TRACE(flags);
        const bool several = flags != 0;
        MakeTable(40, flags);
        platform::SetTableFocusedRow(kTable, 5);
        platform::SetTableRowSelected(kTable, 7, true);
        // Choosing a row does not move the focus. With one row at most, row 7 replaces row 5 as
        // the chosen one while the focus stays on 5.
        const std::vector<int> chosen = several ? std::vector<int>{5, 7} : std::vector<int>{7};
        EXPECT_EQ(platform::TableSelectedRows(kTable), chosen);
        EXPECT_EQ(platform::TableFocusedRow(kTable), 5);
        platform::SetTableRowSelected(kTable, 7, false);
        // Only row 7 is looked at, since what remains differs: row 5 where several are allowed,
        // nothing otherwise.
        EXPECT_FALSE(platform::IsTableRowSelected(kTable, 7));
        // Focusing a row replaces the selection, whatever the flags. Row 39 is the last of forty,
        // so it also has to be scrolled into sight for its area to lie inside the table.
        platform::SetTableFocusedRow(kTable, 39);
        EXPECT_EQ(platform::TableSelectedRows(kTable), std::vector<int>{39});
        // Where the keyboard's menu key opens a menu: the focused row, in the window.
        const platform::Geometry table = platform::ControlGeometry(kTable);
        const platform::Geometry row = platform::TableFocusedRowArea(kTable);
        EXPECT_GT(row.height, 0);
        // A quarter of the table's height is far more than one row needs, so this tells a row's
        // area from the area of the whole table.
        EXPECT_LT(row.height, table.height / 4);
        EXPECT_GE(row.y, table.y);
        EXPECT_LE(row.y + row.height, table.y + table.height);
        // -1 is how the program asks for no row: it clears the selection along with the focus.
        platform::SetTableFocusedRow(kTable, -1);
        EXPECT_EQ(platform::TableFocusedRow(kTable), -1);
        EXPECT_TRUE(platform::TableSelectedRows(kTable).empty());
        // No row: the table itself (without its scroll bar, where the system leaves it out).
        const platform::Geometry none = platform::TableFocusedRowArea(kTable);
        EXPECT_EQ(none.x, table.x);
        EXPECT_EQ(none.y, table.y);
        EXPECT_EQ(none.height, table.height);
        // Rows that do not exist are left alone.
        platform::SetTableRowSelected(kTable, 40, true);
        // The forty rows are 0 to 39, so 40 is the first number out of range. Neither call may
        // clamp it to row 39, which would leave a row chosen.
        platform::SetTableFocusedRow(kTable, 40);
        EXPECT_TRUE(platform::TableSelectedRows(kTable).empty());
        ExpectNoReport();
    }
}

TEST_F(ToolControls, RowsShowTheProgramsTextColour) {
    MakeTable(10);
    // The colours are looked for in what is painted, so the table is painted first. Row 2 is even
    // and coloured, row 3 is not.
    platform::RepaintWindowNow(kWindow);
    EXPECT_TRUE(testing_support::TableRowShowsColour(kTable, 2, kRed));
    EXPECT_FALSE(testing_support::TableRowShowsColour(kTable, 3, kRed));
    source_.coloured = false;
    // Changing the Source tells the table nothing: the program has to name the rows to be read
    // again, here 0 to 9 with both ends included.
    platform::RefreshTableRows(kTable, 0, 9);
    platform::RepaintWindowNow(kWindow);
    EXPECT_FALSE(testing_support::TableRowShowsColour(kTable, 2, kRed));
}

TEST_F(ToolControls, ReadersHearARowByItsNameWithTheOtherColumnsAsItsDescription) {
    if (!testing_support::ReadersSeeTheToolkit()) {
        GTEST_SKIP() << "this system's accessibility shows no list rows";
    }
    MakeTable(4);
    // Counts the rows that were checked, since an empty list of items would otherwise run through
    // the loop without a failure.
    int rowsHeard = 0;
    for (const testing_support::AccessibleItem& item : testing_support::AccessibleItemsOf(kTable)) {
        // One item stands for each row, the one in its first column; the others are passed over so
        // that no row counts twice.
        if (item.row < 0 || item.column != 0) {
            continue;
        }
        ++rowsHeard;
        SCOPED_TRACE(item.row);
        EXPECT_EQ(item.name, source_.Cell(item.row, 0));
        const std::string size = source_.Cell(item.row, 1);
        // Both sides must agree: the column's title is in the description exactly when the row has
        // a size. Of the four rows only row 2 has none, as 2 % 3 is 2.
        EXPECT_EQ(item.description.find("Taille") != std::string::npos, !size.empty())
            << item.description;
        // For row 2 the size is empty, and an empty text is found in any description, so the check
        // above is the one that counts there.
        EXPECT_NE(item.description.find(size), std::string::npos) << item.description;
        EXPECT_NE(item.description.find("Modifié le"), std::string::npos) << item.description;
        EXPECT_NE(item.description.find(source_.Cell(item.row, 2)), std::string::npos);
    }
    EXPECT_EQ(rowsHeard, 4);
}

// ---- The field the user types in --------------------------------------------------------------

TEST_F(ToolControls, EachChangeTypedIntoTheFieldIsReportedAndTheProgramsTextIsNot) {
    ASSERT_TRUE(platform::CreateEditField(kField, 10, 10, 300, 24, "", platform::kBorderSunken));
    platform::SetAccessibleText(kField, "Rechercher dans la sauvegarde");
    platform::FocusControl(kField);
    EXPECT_EQ(platform::FocusedControl(), kField);
    // The accented letters, small and capital, check typing beyond ASCII. Each report is taken
    // before the next letter, otherwise waiting reports would merge.
    for (const std::string typed : {"é", "t", "É"}) {
        testing_support::TypeAsUser(typed);
        ExpectOneReport(ControlEventType::Change, kField);
    }
    EXPECT_EQ(platform::ControlText(kField), "étÉ");

    // Replaces the text as a program would; it can be read back at once, but the queue stays
    // empty.
    platform::SetControlText(kField, "photos");
    EXPECT_EQ(platform::ControlText(kField), "photos");
    ExpectNoReport();
    // The typing goes on after the program's text.
    testing_support::TypeAsUser("2");
    EXPECT_EQ(platform::ControlText(kField), "photos2");
    ExpectOneReport(ControlEventType::Change, kField);
    // Typed faster than the program answers: the waiting report takes in the next.
    testing_support::TypeAsUser("02");
    EXPECT_EQ(platform::ControlText(kField), "photos202");
    // Two characters give a single report, because the first was still waiting when the second
    // came. A program must therefore read the field's text at each report and not count reports as
    // characters.
    ExpectOneReport(ControlEventType::Change, kField);

    if (testing_support::ReadersSeeTheToolkit()) {
        const auto tree = testing_support::AccessibleTreeOf(kWindow);
        // The name has to be the one given by SetAccessibleText: the field was created empty and
        // has no label of its own here.
        EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const auto& node) {
            return node.control == kField && node.role == "EditableText" &&
                   node.name == "Rechercher dans la sauvegarde";
        }));
    }
}

// ---- Check boxes and radio buttons -----------------------------------------------------------

TEST_F(ToolControls, ACheckBoxTurnsOverByClickOrSpaceAndReportsEachTurn) {
    ASSERT_TRUE(platform::CreateCheckBox(kBox, 10, 10, 200, 22, "Par contenu", false));
    EXPECT_FALSE(platform::IsControlChecked(kBox));
    EXPECT_EQ(platform::ControlText(kBox), "Par contenu");
    // The click turns the box on and Space below turns it off, so both ways of turning it and both
    // directions are covered.
    testing_support::ClickAsUser(kBox);
    EXPECT_TRUE(platform::IsControlChecked(kBox));
    ExpectOneReport(ControlEventType::Change, kBox);
    platform::FocusControl(kBox);
    Press(ControlKey::Space);
    EXPECT_FALSE(platform::IsControlChecked(kBox));
    ExpectOneReport(ControlEventType::Change, kBox);
    // The state does change here, from off to on, so the empty queue shows that a real change by
    // the program goes unreported.
    platform::SetControlChecked(kBox, true);
    EXPECT_TRUE(platform::IsControlChecked(kBox));
    ExpectNoReport();
    if (testing_support::ReadersSeeTheToolkit()) {
        const auto tree = testing_support::AccessibleTreeOf(kWindow);
        EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const auto& node) {
            return node.control == kBox && node.role == "CheckBox" && node.name == "Par contenu";
        }));
    }
}

// Adds two radio groups between two push buttons. The first group starts with a checked button and
// the second with none, which are the two cases Tab has to handle; the push buttons give Tab a
// place to come from and one to go to.
class RadioGroups : public ToolControls {
protected:
    void SetUp() override {
        ToolControls::SetUp();
        ASSERT_TRUE(platform::CreatePushButton(kBefore, 10, 10, 100, 24, "Avant"));
        ASSERT_TRUE(
            platform::CreateRadioButton(kByDate, 10, 40, 200, 22, "Taille et date", 1, true));
        ASSERT_TRUE(platform::CreateRadioButton(kByContent, 10, 64, 200, 22, "Contenu", 1, false));
        ASSERT_TRUE(platform::CreateRadioButton(kByName, 10, 88, 200, 22, "Nom", 1, false));
        // Group 2 is a separate set, told apart by its number and not by its place in the window.
        ASSERT_TRUE(platform::CreateRadioButton(kHere, 220, 40, 200, 22, "Ici", 2, false));
        ASSERT_TRUE(platform::CreateRadioButton(kThere, 220, 64, 200, 22, "Là-bas", 2, false));
        ASSERT_TRUE(platform::CreatePushButton(kAfter, 10, 120, 100, 24, "Après"));
        TakeQueuedEvents();
    }
    // Goes through the ids in a fixed order, so tests can compare whole lists. Listing both groups
    // at once also shows a button of the other group that changed by mistake.
    static std::vector<int> Checked() {
        std::vector<int> checked;
        for (int id : {kByDate, kByContent, kByName, kHere, kThere}) {
            if (platform::IsControlChecked(id)) {
                checked.push_back(id);
            }
        }
        return checked;
    }
};

TEST_F(RadioGroups, ChoosingOneUnchecksTheOthersOfItsGroupOnly) {
    EXPECT_EQ(Checked(), std::vector<int>{kByDate});
    testing_support::ClickAsUser(kByContent);
    EXPECT_EQ(Checked(), std::vector<int>{kByContent});
    ExpectOneReport(ControlEventType::Change, kByContent);
    // Checks the first button of the second group to be chosen; kByContent stays checked because
    // it belongs to the other one.
    testing_support::ClickAsUser(kThere);
    EXPECT_EQ(Checked(), (std::vector<int>{kByContent, kThere}));
    ExpectOneReport(ControlEventType::Change, kThere);
    // The chosen one stays chosen.
    testing_support::ClickAsUser(kByContent);
    EXPECT_EQ(Checked(), (std::vector<int>{kByContent, kThere}));
    ExpectNoReport();

    // The rule of one checked button holds for the program's changes too: kByName unchecks
    // kByContent.
    platform::SetControlChecked(kByName, true);
    EXPECT_EQ(Checked(), (std::vector<int>{kByName, kThere}));
    // The program can leave a group with nothing checked, which a click on the checked button, as
    // shown above, does not do.
    platform::SetControlChecked(kThere, false);
    EXPECT_EQ(Checked(), std::vector<int>{kByName});
    ExpectNoReport();
    if (testing_support::ReadersSeeTheToolkit()) {
        const auto tree = testing_support::AccessibleTreeOf(kWindow);
        EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const auto& node) {
            return node.control == kThere && node.role == "RadioButton" && node.name == "Là-bas";
        }));
    }
}

TEST_F(RadioGroups, TheArrowsChooseRoundTheGroupAndTabStopsAtItsCheckedButton) {
    platform::FocusControl(kByDate);
    TakeQueuedEvents();
    struct Step {
        ControlKey key;
        int chosen;
    };
    // Each step starts from the button chosen before it. Down from the last button, kByName, comes
    // round to kByDate, and Up from there goes back to kByName; Left acts as Up and Right as Down.
    const Step steps[] = {
        {ControlKey::Down, kByContent}, {ControlKey::Down, kByName},
        {ControlKey::Down, kByDate},    {ControlKey::Up, kByName},
        {ControlKey::Left, kByContent}, {ControlKey::Right, kByName},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.chosen);
        Press(step.key);
        // The list has one entry, so this also shows that the arrows do not reach into the second
        // group.
        EXPECT_EQ(Checked(), std::vector<int>{step.chosen});
        EXPECT_EQ(platform::FocusedControl(), step.chosen);
        ExpectOneReport(ControlEventType::Change, step.chosen);
    }
    // Space on the checked button changes nothing.
    Press(ControlKey::Space);
    EXPECT_EQ(Checked(), std::vector<int>{kByName});
    ExpectNoReport();

    // Tab: into the first group at its checked button, into the second (none checked) at its
    // first, then out; nothing is chosen on the way.
    platform::FocusControl(kBefore);
    // kByName is the button the steps above left checked. Tab goes from it straight to kHere, and
    // from kHere to kAfter, without stopping at the other buttons of either group.
    const int stops[] = {kByName, kHere, kAfter};
    for (int stop : stops) {
        testing_support::PressKeyAsUser({platform::Key::Tab});
        EXPECT_EQ(platform::FocusedControl(), stop);
    }
    EXPECT_EQ(Checked(), std::vector<int>{kByName});
    ExpectNoReport();
}

// ---- A tool's window --------------------------------------------------------------------------

TEST_F(ToolControls, AToolWindowIsOwnedNotModalAndAsksToCloseByEscapeAndItsCloseBox) {
    // Window 9 was never opened. The refusal must leave the id free, because the next call opens
    // the tool window under it.
    EXPECT_EQ(platform::OpenOwnedWindow(kToolWindow, 9, 300, 200, "Outil", 0), -1)
        << "no owner, no window";
    ASSERT_EQ(platform::OpenOwnedWindow(kToolWindow, kWindow, 360, 240, "Rechercher",
                                        platform::kWindowSystemMenu | platform::kWindowSizeable |
                                            platform::kWindowClosedByEscape),
              kToolWindow);
    EXPECT_EQ(platform::WindowOwner(kToolWindow), kWindow);
    // -1 stands for a window without an owner.
    EXPECT_EQ(platform::WindowOwner(kWindow), -1);
    const testing_support::WindowFrame frame = testing_support::FrameOf(kToolWindow);
    EXPECT_TRUE(frame.owned);
    EXPECT_TRUE(frame.closeBox);
    EXPECT_FALSE(frame.fixedSize);
    EXPECT_TRUE(platform::IsWindowEnabled(kWindow)) << "the main window goes on taking input";

    ASSERT_TRUE(platform::CreateEditField(kToolField, 10, 10, 200, 24, "", 0));
    // Escape goes to whatever holds the keyboard, so the field has to keep it before the key is
    // pressed. The key must then close the window even though a field has the focus.
    ASSERT_TRUE(KeepsTheKeyboard(kToolWindow, kToolField));
    testing_support::PressKeyAsUser({platform::Key::Escape});
    std::vector<platform::Event> events = AwaitEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].kind, EventKind::CloseRequest);
    EXPECT_EQ(events[0].window, kToolWindow);
    // Escape only sends a request; the window stays open until the program closes it, which is why
    // the same window can be asked again below.
    EXPECT_TRUE(platform::IsWindowOpen(kToolWindow)) << "the program decides";

    EXPECT_FALSE(testing_support::AskToCloseAsUser(kToolWindow));
    // The close box gives the same single request as Escape, so a program needs one branch for
    // both.
    events = TakeQueuedEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].kind, EventKind::CloseRequest);
    EXPECT_EQ(events[0].window, kToolWindow);

    // Handed to the program, Escape is only a key.
    platform::DeliverKeyStrokes(kToolWindow, {{platform::Key::Escape}});
    testing_support::PressKeyAsUser({platform::Key::Escape});
    events = AwaitEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    // The window still has the option that makes Escape close it, but the key handed to the
    // program comes first: the one event is the key and no close request goes with it.
    EXPECT_EQ(events[0].kind, EventKind::KeyPressed);
    EXPECT_EQ(events[0].window, kToolWindow);

    // The owner goes, and takes its window with it.
    platform::CloseWindowById(kWindow);
    // The program closed only the owner. TearDown will ask to close both again, which has to do
    // nothing.
    EXPECT_FALSE(platform::IsWindowOpen(kToolWindow));
}

TEST_F(ToolControls, AWindowWithoutTheOptionIgnoresEscape) {
    // The window from SetUp was opened without kWindowClosedByEscape, and Escape was not asked for
    // through DeliverKeyStrokes either, so neither a close request nor a key event may come.
    ASSERT_TRUE(platform::CreateEditField(kField, 10, 10, 200, 24, "", 0));
    platform::FocusControl(kField);
    TakeQueuedEvents();
    testing_support::PressKeyAsUser({platform::Key::Escape});
    ExpectNoReport();
}

}  // namespace
