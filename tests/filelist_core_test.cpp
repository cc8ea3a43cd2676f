// The file list's core without any window: the selection and the focus row, what reaches the
// view and when, what a re-list, a sort or the filter keeps of what the user looked at, when
// re-lists start, the reports, the marks and the folder texts, on a view that only writes down
// what it was told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/filelist.h"
#include "platform/filelist/core/list_core.h"
#include "platform/filelist/core/row_description.h"
#include "platform/filelist/core/windows_folder_text.h"

namespace {

using namespace std::chrono_literals;
using platform::ControlEventType;
using platform::EventKind;
using platform::FileListMark;
using platform::filelist::FolderText;
using platform::filelist::ListCore;
using platform::filelist::RelistPacer;
using platform::filelist::Row;
using platform::filelist::RowChanges;
using platform::filelist::RowKind;
using platform::filelist::RowsChange;
using platform::filelist::RowSelection;
using Kind = RowSelection::Push::Kind;

// The id handed to the core, which must come back as the source of its reports.
constexpr int kList = 42;

// A view that shows nothing and writes down what the core told it.
class NoteView : public platform::filelist::ListCoreView {
public:
    // Before and after are kept in separate lists, so a test can tell a change that was announced
    // from one that was carried out.
    void RowsChanging(RowsChange change) override { changing.push_back(change); }
    void RowsChanged(RowsChange change) override { changed.push_back(change); }
    // Counts how often the core asks the view to fetch waiting changes; the view would answer with
    // TakeProgramChanges.
    void ProgramChangesWaiting() override { ++asked; }
    void MarksChanged() override { ++marksChanged; }
    void OpenFolderText(const std::string& text) override { opened.push_back(text); }
    void Report(platform::Event report) override { reports.push_back(std::move(report)); }

    // The types alone, in the order they arrived, so that one comparison checks both their number
    // and their order.
    std::vector<ControlEventType> ReportTypes() const {
        std::vector<ControlEventType> types;
        for (const platform::Event& report : reports) {
            types.push_back(report.type);
        }
        return types;
    }

    std::vector<RowsChange> changing;
    std::vector<RowsChange> changed;
    int asked = 0;
    int marksChanged = 0;
    std::vector<std::string> opened;
    std::vector<platform::Event> reports;
};

// Rows as a listing gives them: ".." first unless `parent` is false, names ending with '/' are
// folders.
std::vector<Row> RowsOf(const std::vector<std::string>& names, bool parent = true) {
    // Row 0 is ".." by default, so the first name given stands at row 1. The tests' row numbers
    // count on this.
    std::vector<Row> rows;
    if (parent) {
        rows.push_back(Row{"..", 0, 0, 0, RowKind::Parent});
    }
    for (const std::string& name : names) {
        Row row;
        const bool folder = name.ends_with('/');
        // The slash only marks the kind and is cut from the name: "sub/" becomes the folder "sub".
        row.name = folder ? name.substr(0, name.size() - 1) : name;
        row.kind = folder ? RowKind::Folder : RowKind::File;
        // The size comes from the text given, slash included, so the same names always give equal
        // rows and a re-list of them finds no change. "b" turned into "b/" goes from 1 to 2.
        row.size = static_cast<std::int64_t>(name.size());
        rows.push_back(row);
    }
    return rows;
}

// Reads the rows the core shows, so rows left out by the filter are missing here although AllRows
// still holds them.
std::vector<std::string> NamesOf(const ListCore& core) {
    std::vector<std::string> names;
    for (int row = 0; row < core.RowCount(); ++row) {
        names.push_back(core.RowAt(row)->name);
    }
    return names;
}

// The names come in the order shown, not in the order in which they were selected.
std::vector<std::string> SelectedNames(const ListCore& core) {
    std::vector<std::string> names;
    for (int row = 0; row < core.RowCount(); ++row) {
        if (core.IsSelected(row)) {
            names.push_back(core.RowAt(row)->name);
        }
    }
    return names;
}

std::string FocusName(const ListCore& core) {
    // Without a focus row FocusRow gives -1, for which RowAt gives null; the empty name then
    // stands for no focus.
    const Row* row = core.RowAt(core.FocusRow());
    return row != nullptr ? row->name : "";
}

// A case's name for the test's: its words, joined.
struct CaseName {
    // A template, so that one type names both SelectionCase and RelistCase; all it needs is their
    // `what`.
    template <typename Info>
    std::string operator()(const Info& info) const {
        // gtest allows only letters, digits and underscores in these names: "select-all row by
        // row" becomes "select_all_row_by_row". The names within one suite must still differ after
        // this.
        std::string name = info.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    }
};

class CoreTest : public ::testing::Test {
protected:
    // Shows a folder and then clears the notes, so that a test sees only what its own steps cause.
    void Show(const std::vector<std::string>& names, const std::string& folder = "/data/") {
        core_.ShowFolder(FolderText{folder, "*"}, RowsOf(names));
        view_ = NoteView{};
    }
    // A re-list that read `names`, as the view hands it back.
    bool Relist(const std::vector<std::string>& names) {
        // The steps must keep this order: a change is reported, the core allows the start, and
        // StartRelist gives the ticket that TakeRelist checks. The answer is false when nothing
        // differs or the ticket is no longer valid.
        core_.FolderChanged();
        EXPECT_TRUE(core_.NextRelist(false).start);
        const std::uint64_t ticket = core_.StartRelist();
        std::vector<Row> fresh = RowsOf(names);
        // Compared with all rows, not just those shown, or the rows the filter leaves out would
        // count as new. It must come before `fresh` is moved away.
        const RowChanges changes = platform::filelist::CompareRows(core_.AllRows(), fresh);
        // A cost of 0 ms, so that the next re-list in the same test may start at once.
        return core_.TakeRelist(ticket, std::move(fresh), changes, 0ms);
    }

    // Declared before the core, which is built with a reference to it. Clearing the notes assigns
    // to this same object, so the reference stays valid.
    NoteView view_;
    ListCore core_{kList, platform::filelist::kPosixFolderRules, view_};
};

TEST_F(CoreTest, ShowingAFolderReplacesTheRowsQuietlyWithNothingSelected) {
    Show({"a.txt", "b.txt"});
    // Gives the old folder a selection and a focus row, both of which must be gone below.
    core_.SetRowSelected(1, true);
    view_ = NoteView{};
    // The new folder has its own pattern, and both parts of the text must be taken over.
    core_.ShowFolder(FolderText{"/other/", "*.txt"}, RowsOf({"sub/", "c.txt"}));
    EXPECT_EQ(NamesOf(core_), (std::vector<std::string>{"..", "sub", "c.txt"}));
    EXPECT_EQ(core_.Folder(), "/other/");
    EXPECT_EQ(core_.Pattern(), "*.txt");
    EXPECT_EQ(core_.FirstSelectedRow(), -1);
    EXPECT_EQ(core_.FocusRow(), -1);
    // One step for the whole folder, announced before and after, and no report: the program showed
    // it, not the user.
    EXPECT_EQ(view_.changing, std::vector<RowsChange>{RowsChange::NewFolder});
    EXPECT_EQ(view_.changed, std::vector<RowsChange>{RowsChange::NewFolder});
    EXPECT_TRUE(view_.reports.empty());
    // ".." counts as a directory, like the folder after it.
    EXPECT_EQ(core_.RowState(0), platform::kItemDirectory);
    EXPECT_EQ(core_.RowState(1), platform::kItemDirectory);
    EXPECT_EQ(core_.RowState(2), platform::kItemFile);
    // A row past the last and a negative one read as 0, the state of no row.
    EXPECT_EQ(core_.RowState(3), 0);
    EXPECT_EQ(core_.RowState(-1), 0);
}

// The program's selections: what the rows' states read at once, which row has the focus, what
// reaches the view in one step, and one Change per call.
struct SelectionCase {
    const char* what;
    // The calls are made in this order on a list of five rows: 0 is "..", 1 to 4 are "a" to "d".
    std::vector<std::pair<int, bool>> calls;  // row, selected
    std::vector<int> selected;
    // The focus row after all calls, -1 for none.
    int focus;
    Kind push;
    // One entry per row, in the order the rows were first touched, with the state each ended in.
    // Selecting 3, selecting 1 and deselecting 1 gives 3 true, 1 false.
    std::vector<std::pair<int, bool>> pushedRows;  // for Kind::Rows
};

class SelectionTest : public CoreTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, ProgramChangesReadAtOnceAndReachTheViewInOneStep) {
    const SelectionCase& c = GetParam();
    Show({"a", "b", "c", "d"});
    for (const auto& [row, selected] : c.calls) {
        core_.SetRowSelected(row, selected);
    }
    std::vector<int> selected;
    // The states are read before the view has taken anything: the program must see its own changes
    // at once.
    for (int row = 0; row < core_.RowCount(); ++row) {
        if ((core_.RowState(row) & platform::kItemSelected) != 0) {
            selected.push_back(row);
        }
    }
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(core_.FirstSelectedRow(), c.selected.empty() ? -1 : c.selected.front());
    EXPECT_EQ(core_.FocusRow(), c.focus);
    // Calls on rows that are there.
    const bool any = c.push != Kind::Nothing;
    EXPECT_EQ(view_.asked, any ? 1 : 0) << "asked once, however many changes";
    // As many Change reports as calls, or none at all when the calls met no row.
    const std::vector<ControlEventType> changes(any ? c.calls.size() : 0, ControlEventType::Change);
    EXPECT_EQ(view_.ReportTypes(), changes) << "each call reported";
    const RowSelection::Push push = core_.TakeProgramChanges();
    EXPECT_EQ(push.kind, c.push);
    EXPECT_EQ(push.rows, c.pushedRows);
    // In these cases a call on a real row is enough for the focus to be handed over, even when it
    // ends at -1.
    EXPECT_EQ(push.focusMoved, any);
    EXPECT_EQ(push.focus, c.focus);
    EXPECT_FALSE(core_.ProgramChangesWait());
    // Sets row 0 to the state it already has. Even such a call makes the core ask the view again,
    // now that nothing was left waiting.
    core_.SetRowSelected(0, core_.IsSelected(0));
    EXPECT_EQ(view_.asked, any ? 2 : 1) << "asked again after the view took them";
}

// What the view is told depends on where the calls end, not on how they got there: all rows
// selected gives SelectAll, none left gives DeselectAll, and a mixture is listed row by row.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionTest,
    ::testing::Values(SelectionCase{"nothing", {}, {}, -1, Kind::Nothing, {}},
                      SelectionCase{"one row", {{2, true}}, {2}, 2, Kind::Rows, {{2, true}}},
                      SelectionCase{"the last selected has the focus",
                                    {{3, true}, {1, true}},
                                    {1, 3},
                                    1,
                                    Kind::Rows,
                                    {{3, true}, {1, true}}},
                      SelectionCase{"deselecting the focus row takes the focus",
                                    {{3, true}, {1, true}, {1, false}},
                                    {3},
                                    -1,
                                    Kind::Rows,
                                    {{3, true}, {1, false}}},
                      SelectionCase{"deselecting another row leaves the focus",
                                    {{3, true}, {1, true}, {3, false}},
                                    {1},
                                    1,
                                    Kind::Rows,
                                    {{3, false}, {1, true}}},
                      SelectionCase{"select-all row by row is one step",
                                    {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}},
                                    {0, 1, 2, 3, 4},
                                    4,
                                    Kind::SelectAll,
                                    {}},
                      SelectionCase{"deselecting the last is one step",
                                    {{2, true}, {2, false}},
                                    {},
                                    -1,
                                    Kind::DeselectAll,
                                    {}},
                      SelectionCase{"a row that is no row changes nothing",
                                    {{9, true}, {-1, true}},
                                    {},
                                    -1,
                                    Kind::Nothing,
                                    {}}),
    CaseName());

TEST(RowSelection, TheProgramsRunOfChangesReachesTheControlInOneStep) {
    using Kind = RowSelection::Push::Kind;
    RowSelection rows;
    // Five rows, none selected and nothing waiting.
    rows.Reset(5);
    EXPECT_EQ(rows.First(), -1);
    EXPECT_EQ(rows.TakeWaiting().kind, Kind::Nothing);
    for (int row = 0; row < 5; ++row) {
        rows.Set(row, true);
    }
    EXPECT_EQ(rows.First(), 0);
    EXPECT_EQ(rows.TakeWaiting().kind, Kind::SelectAll);
    rows.Set(1, false);
    rows.Set(3, false);
    // Repeating a call adds no second entry for the row; only rows 1 and 3 are handed over below.
    rows.Set(3, false);
    const RowSelection::Push some = rows.TakeWaiting();
    EXPECT_EQ(some.kind, Kind::Rows);
    EXPECT_EQ(some.rows, (std::vector<std::pair<int, bool>>{{1, false}, {3, false}}));
    EXPECT_EQ(rows.SelectedRows(), (std::vector<int>{0, 2, 4}));
    // These are the last three selected rows. With them gone nothing is selected, so one
    // DeselectAll replaces three single entries.
    for (int row : {0, 2, 4}) {
        rows.Set(row, false);
    }
    EXPECT_EQ(rows.TakeWaiting().kind, Kind::DeselectAll);
    // TakeWaiting empties what it hands over.
    EXPECT_FALSE(rows.Waiting());
}

TEST(RowSelection, FollowsWhatTheControlDid) {
    RowSelection rows;
    rows.Reset(6);
    // Both ends belong to the range, so 0 to 5 covers all six rows.
    rows.Noted(0, 5, true);  // Ctrl+A
    EXPECT_EQ(rows.SelectedRows().size(), 6u);
    rows.Noted(0, 5, false);
    rows.Noted(2, 4, true);  // a range with Shift
    EXPECT_EQ(rows.SelectedRows(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(rows.First(), 2);
    EXPECT_FALSE(rows.IsSelected(6));
    EXPECT_FALSE(rows.IsSelected(-1));
    // Unlike Set, Noted leaves nothing to hand over; otherwise the control would be told of its
    // own changes.
    EXPECT_FALSE(rows.Waiting()) << "what the control did, it knows";
    // Selected rows do not survive a Reset, not even row 2 becoming a row number that no longer
    // exists.
    rows.Reset(2);
    EXPECT_EQ(rows.First(), -1);
}

TEST_F(CoreTest, WhatTheUserDidIsReportedUnlessTheListMadeItItself) {
    Show({"a", "b", "c"});
    // The Note calls only record what the view did. The single Change report comes from
    // ViewChanged, however many rows were noted before it.
    core_.NoteViewSelection(0, 3, true);  // Ctrl+A in the view
    core_.NoteViewFocus(2);
    core_.ViewChanged();
    EXPECT_EQ(SelectedNames(core_), (std::vector<std::string>{"..", "a", "b", "c"}));
    EXPECT_EQ(core_.FocusRow(), 2);
    EXPECT_EQ(view_.ReportTypes(), std::vector<ControlEventType>{ControlEventType::Change});
    EXPECT_FALSE(core_.ProgramChangesWait()) << "what the view did, it knows";
    {
        // While this object lives, ViewChanged sends no report, but the focus row is still taken
        // over. Its scope ends before the user's next change.
        const ListCore::Quiet quiet(core_);
        core_.NoteViewFocus(0);  // a focus row the view gives itself on focus-in
        core_.ViewChanged();
    }
    EXPECT_EQ(core_.FocusRow(), 0);
    EXPECT_EQ(view_.reports.size(), 1u);
    // Rows 1 and 2, "a" and "b", which leaves ".." and "c".
    core_.NoteViewSelection(1, 2, false);
    core_.ViewChanged();
    EXPECT_EQ(SelectedNames(core_), (std::vector<std::string>{"..", "c"}));
    // The view's own focus row does not replace the program's before it was told of it.
    core_.SetRowSelected(1, true);
    core_.NoteViewFocus(3);
    EXPECT_EQ(core_.FocusRow(), 1);
    core_.TakeProgramChanges();
    core_.NoteViewFocus(3);
    EXPECT_EQ(core_.FocusRow(), 3);
    view_.reports.clear();
    // A change of focus alone is reported as well.
    core_.NoteViewFocus(0);
    core_.ViewChanged();
    EXPECT_EQ(view_.reports.size(), 1u);
    EXPECT_EQ(view_.reports.back().source, kList);
    EXPECT_EQ(view_.reports.back().kind, EventKind::ControlEvent);
}

// A re-list after changes on disk: the rows still there keep their selection and the focus,
// found by name wherever they moved to.
struct RelistCase {
    const char* what;
    std::vector<std::string> before;
    std::vector<std::string> selected;
    // The row the user moved to after the selection; it need not be a selected one.
    std::string focus;
    std::vector<std::string> after;
    std::vector<std::string> selectedAfter;
    // Empty when the focus row is gone: no neighbour takes its place.
    std::string focusAfter;
};

class RelistTest : public CoreTest, public ::testing::WithParamInterface<RelistCase> {};

// The rows are selected and checked by name because their numbers may change: in the first case
// "d" moves from row 2 to row 4.
TEST_P(RelistTest, SelectionAndFocusFollowTheirNames) {
    const RelistCase& c = GetParam();
    Show(c.before);
    for (const std::string& name : c.selected) {
        core_.SetRowSelected(core_.RowNamed(name), true);
    }
    // Must come before the focus is noted. While the program's own focus waits, NoteViewFocus is
    // ignored and the case would start with the wrong focus row.
    core_.TakeProgramChanges();
    // Then the user moves the focus.
    core_.NoteViewFocus(c.focus.empty() ? -1 : core_.RowNamed(c.focus));
    view_ = NoteView{};
    ASSERT_TRUE(Relist(c.after));
    std::vector<std::string> names;
    // Built again from the case, since RowsOf adds ".." and cuts the slashes from folder names.
    for (const Row& row : RowsOf(c.after)) {
        names.push_back(row.name);
    }
    EXPECT_EQ(NamesOf(core_), names);
    EXPECT_EQ(SelectedNames(core_), c.selectedAfter);
    EXPECT_EQ(FocusName(core_), c.focusAfter);
    EXPECT_EQ(view_.changed, std::vector<RowsChange>{RowsChange::Relisted});
    EXPECT_EQ(view_.ReportTypes(), std::vector<ControlEventType>{ControlEventType::FolderRefreshed})
        << "a re-list is no change of the user's";
    // The view, which let go of every row, is handed the rows kept.
    const RowSelection::Push push = core_.TakeProgramChanges();
    // The view must be told of the focus even when the row is gone, so that it lets go of its old
    // one.
    EXPECT_TRUE(push.focusMoved);
    std::vector<std::string> pushed;
    for (const auto& [row, selected] : push.rows) {
        // The view starts again with nothing selected, so only selected rows need handing over.
        EXPECT_TRUE(selected);
        pushed.push_back(core_.RowAt(row)->name);
    }
    // SelectAll lists no rows, so the names are taken from the core instead.
    if (push.kind == Kind::SelectAll) {
        pushed = NamesOf(core_);
    }
    // The order in which the rows are handed over is not what is tested, so both lists are sorted.
    std::sort(pushed.begin(), pushed.end());
    std::vector<std::string> expected = c.selectedAfter;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pushed, expected);
}

// A renamed row is a name gone and another one added: with "b" now called "z", both selection and
// focus are lost. A row that turns from file to folder keeps them, because only the name is
// compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelistTest,
    ::testing::Values(
        RelistCase{"rows added before", {"c", "d"}, {"d"}, "d", {"a", "b", "c", "d"}, {"d"}, "d"},
        RelistCase{
            "a selected row removed", {"a", "b", "c"}, {"a", "c"}, "c", {"b", "c"}, {"c"}, "c"},
        RelistCase{"the focus row removed", {"a", "b", "c"}, {"a"}, "b", {"a", "c"}, {"a"}, ""},
        RelistCase{"the focus row renamed", {"a", "b", "c"}, {"b"}, "b", {"a", "c", "z"}, {}, ""},
        RelistCase{"a row that became a folder keeps its name",
                   {"a", "b"},
                   {"b"},
                   "b",
                   {"b/", "a"},
                   {"b"},
                   "b"},
        RelistCase{"every row kept",
                   {"a", "b"},
                   {"..", "a", "b"},
                   "a",
                   {"a", "b", "c"},
                   {"..", "a", "b"},
                   "a"}),
    CaseName());

TEST_F(CoreTest, ARelistThatFoundNothingNewOrCameTooLateShowsNothing) {
    Show({"a", "b"});
    // Equal names give equal rows, so TakeRelist refuses them. The view hears nothing, not even
    // that rows are about to change, and keeps what it shows.
    EXPECT_FALSE(Relist({"a", "b"})) << "the same rows";
    EXPECT_TRUE(view_.changing.empty());
    EXPECT_TRUE(view_.reports.empty());

    core_.FolderChanged();
    // The ticket belongs to the first folder. Showing another one and forgetting the re-lists
    // makes it worthless.
    const std::uint64_t ticket = core_.StartRelist();
    core_.ShowFolder(FolderText{"/elsewhere/", "*"}, RowsOf({"x"}));
    core_.ForgetRelists();
    std::vector<Row> fresh = RowsOf({"a", "b", "c"});
    // The rows read do differ from those shown, so the refusal below comes from the ticket and not
    // from an empty comparison.
    const RowChanges changes = platform::filelist::CompareRows(core_.AllRows(), fresh);
    EXPECT_FALSE(core_.TakeRelist(ticket, std::move(fresh), changes, 0ms));
    EXPECT_EQ(NamesOf(core_), (std::vector<std::string>{"..", "x"}));
}

TEST_F(CoreTest, ASortKeepsTheSelectionTheFocusAndTheMarksOnTheirRows) {
    Show({"a", "b", "c"});
    // Each mark carries its row's name, so a mark left behind at its old place would show.
    core_.SetMarks([](const std::string&, const std::string& name) -> std::optional<FileListMark> {
        return FileListMark{"marque " + name, false, {}, false};
    });
    core_.SetRowSelected(1, true);
    // Row 2, "b", was selected last and so has the focus.
    core_.SetRowSelected(2, true);
    core_.TakeProgramChanges();
    view_ = NoteView{};
    // Reversed, ".." first.
    core_.ApplyOrder(core_.OrderForColumn(platform::kColumnName), {0, 3, 2, 1});
    EXPECT_TRUE(core_.Order().descending);
    EXPECT_EQ(NamesOf(core_), (std::vector<std::string>{"..", "c", "b", "a"}));
    EXPECT_EQ(SelectedNames(core_), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(FocusName(core_), "b");
    EXPECT_EQ(core_.MarkAt(1)->text, "marque c");
    EXPECT_EQ(view_.changed, std::vector<RowsChange>{RowsChange::Reordered});
    // A sort changes no selection, so no Change is reported.
    EXPECT_TRUE(view_.reports.empty());
    // Another column starts ascending, although the current order is descending.
    EXPECT_EQ(core_.OrderForColumn(platform::kColumnSize).column, platform::kColumnSize);
    EXPECT_FALSE(core_.OrderForColumn(platform::kColumnSize).descending);
}

// When a re-list starts: after a report, when nothing else reads the rows, and never sooner
// after the last one than that one cost (a second at most).
TEST(RelistPacerTest, ReListsAtTheRateTheirCostAllows) {
    using Clock = RelistPacer::Clock;
    // The time is an argument of the pacer, so the test moves it by exact steps and waits for
    // nothing.
    const Clock::time_point t0 = Clock::now();
    RelistPacer pacer;
    EXPECT_FALSE(pacer.Next(t0, false).start) << "nothing changed";
    pacer.Changed();
    EXPECT_FALSE(pacer.Next(t0, true).start) << "a reading or a sort under way";
    EXPECT_EQ(pacer.Next(t0, true).askAgainMs, 0) << "asked again when that ends";
    ASSERT_TRUE(pacer.Next(t0, false).start);
    // Takes up the reported change and gives the ticket that Finished will be asked about.
    const std::uint64_t first = pacer.Started();
    // A change that comes during the re-list may have been missed by it, so it is kept for the
    // next one.
    pacer.Changed();
    EXPECT_FALSE(pacer.Next(t0, false).start) << "one re-list at a time";
    EXPECT_TRUE(pacer.Finished(first, 300ms, t0));
    // The last one cost 300 ms and ended at t0. At t0 + 100 ms, 200 ms are still to wait; at 300
    // ms the next may start.
    const RelistPacer::Decision wait = pacer.Next(t0 + 100ms, false);
    EXPECT_FALSE(wait.start);
    EXPECT_EQ(wait.askAgainMs, 200) << "as long again as the last one cost";
    EXPECT_TRUE(pacer.Next(t0 + 300ms, false).start);

    const std::uint64_t slow = pacer.Started();
    pacer.Changed();
    // A cost of 5000 ms would block the list for five seconds; the wait is cut to
    // kChangeReportMaxMs.
    EXPECT_TRUE(pacer.Finished(slow, 5000ms, t0));
    EXPECT_EQ(pacer.Next(t0, false).askAgainMs, platform::filelist::kChangeReportMaxMs)
        << "a second at most";

    // Forgets both the waiting change and the pause the slow re-list had earned: below, a start at
    // t0 is allowed again.
    pacer.Reset();
    EXPECT_FALSE(pacer.Next(t0 + 5000ms, false).start) << "another folder wants nothing yet";
    pacer.Changed();
    const std::uint64_t left = pacer.Started();
    // Gives up the running re-list but not the wish for one, so a new start is allowed at once
    // while the old ticket is refused.
    pacer.Left();
    EXPECT_TRUE(pacer.Next(t0, false).start) << "a re-list left for a sort is read again";
    EXPECT_FALSE(pacer.Finished(left, 10ms, t0)) << "and the one left shows nothing";
    const std::uint64_t dropped = pacer.Started();
    // Unlike Left, Reset drops the wish as well: the ticket is refused and nothing is to be
    // started.
    pacer.Reset();
    EXPECT_FALSE(pacer.Finished(dropped, 10ms, t0));
    EXPECT_FALSE(pacer.Next(t0, false).start);
}

// When a watcher reports a burst of changes: after the quiet time, and at the latest a second
// after the burst began.
TEST(RelistPacerTest, WatchersReportABurstOnceQuietOrOnceASecond) {
    // Milliseconds since the burst began, then the wait. The quiet time is 200, cut so that the
    // total stays within 1000: at 900 only 100 are left, and at 5000 the wait is 0, not negative.
    const std::pair<std::int64_t, int> cases[] = {{0, 200},   {500, 200}, {800, 200},
                                                  {900, 100}, {1000, 0},  {5000, 0}};
    for (const auto& [sinceBurst, wait] : cases) {
        EXPECT_EQ(platform::filelist::ReportWaitMs(sinceBurst), wait) << sinceBurst;
    }
}

TEST_F(CoreTest, ActivatingARowOpensItsFolderWithThePatternOrReportsIt) {
    core_.ShowFolder(FolderText{"/data/", "*.txt"}, RowsOf({"sub/", "a.txt"}));
    // The core asks the view to open the folder and does not go there itself. The next call, on
    // row 0, still starts from "/data/" and so leads to "/", not back out of "sub".
    core_.Activate(1);
    core_.Activate(0);
    core_.Activate(2);
    // There is no row 7: nothing opens, but it is reported as a double click, just like the file
    // at row 2.
    core_.Activate(7);
    EXPECT_EQ(view_.opened, (std::vector<std::string>{"/data/sub/*.txt", "/*.txt"}));
    EXPECT_EQ(view_.ReportTypes(),
              (std::vector<ControlEventType>{ControlEventType::Change, ControlEventType::Change,
                                             ControlEventType::LeftDoubleClick,
                                             ControlEventType::LeftDoubleClick}));
    // FocusOnFolder follows the focus row: true on "sub", false on the file.
    core_.NoteViewFocus(1);
    EXPECT_TRUE(core_.FocusOnFolder());
    core_.NoteViewFocus(2);
    EXPECT_FALSE(core_.FocusOnFolder());

    // Above the root lies the drive list, which takes no pattern; a drive opens its root.
    core_.ShowFolder(FolderText{"/", "*.txt"}, RowsOf({}));
    // Cleared so that only the steps at the root and in the drive list are compared below.
    view_ = NoteView{};
    core_.ActivateParent();
    core_.ShowFolder(FolderText{"", "*.txt"}, RowsOf({}, false));
    core_.ShowFolder(FolderText{"", "*.txt"}, {Row{"/media/cle/", 0, 0, 0, RowKind::Drive}});
    // The drive list, whose folder text is empty, has nothing above it: this call adds nothing to
    // `opened`.
    core_.ActivateParent();
    core_.Activate(0);
    EXPECT_EQ(view_.opened, (std::vector<std::string>{"", "/media/cle/*.txt"}));
}

TEST(CoreWindowsTest, FollowsTheWindowsFolderTexts) {
    NoteView view;
    ListCore core(kList, platform::filelist::kWindowsFolderRules, view);
    // Slashes become backslashes and the drive letter a capital.
    EXPECT_EQ(core.Rules().split("c:/Data/*.TXT").folder, "C:\\Data\\");
    core.ShowFolder(core.Rules().split("C:\\Data\\*.txt"), RowsOf({"Sous/"}));
    core.Activate(1);
    // Row 0 leads from "C:\Data\" to the root, and the pattern goes along.
    core.Activate(0);
    core.ShowFolder(core.Rules().split("C:\\"), RowsOf({}));
    // Above a drive's root comes the drive list, whose text is empty.
    core.Activate(0);
    EXPECT_EQ(view.opened, (std::vector<std::string>{"C:\\Data\\Sous\\*.txt", "C:\\*.txt", ""}));
}

// A folder text as given, and the two parts it must be split into.
struct TextCase {
    const char* text;
    const char* folder;
    const char* pattern;
};

TEST(WindowsFolderText, SplitsAsTheWindowsListReadsIt) {
    // What follows the last separator is the pattern, even when it looks like a folder:
    // "C:\Data\Photos" gives the pattern "Photos". Without one the pattern is "*.*". Only the
    // drive letter is made a capital, so "c:\data\" becomes "C:\data\", and a bare "C:" means its
    // root.
    const TextCase cases[] = {
        {"", "", ""},
        {"C:\\Data\\", "C:\\Data\\", "*.*"},
        {"C:\\Data\\*.txt", "C:\\Data\\", "*.txt"},
        {"C:\\Data\\Photos", "C:\\Data\\", "Photos"},
        {"c:\\data\\", "C:\\data\\", "*.*"},
        {"C:/Data/sub/", "C:\\Data\\sub\\", "*.*"},
        {"d:/a?.md", "D:\\", "a?.md"},
        {"C:", "C:\\", "*.*"},
        {"c:\\", "C:\\", "*.*"},
        {"\\\\serveur\\partage\\", "\\\\serveur\\partage\\", "*.*"},
    };
    for (const TextCase& c : cases) {
        const platform::filelist::FolderText split =
            platform::filelist::SplitWindowsFolderText(c.text);
        EXPECT_EQ(split.folder, c.folder) << c.text;
        EXPECT_EQ(split.pattern, c.pattern) << c.text;
    }
}

TEST(WindowsFolderText, ParentLeadsUpAndFromARootToTheDrives) {
    // A network share counts as a root, as a drive does: its parent is the empty text of the drive
    // list, not the server alone. The empty text is its own parent.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Data\\Photos\\", "C:\\Data\\"},
        {"C:\\Data\\", "C:\\"},
        {"C:\\", ""},
        {"\\\\serveur\\partage\\Dossier\\", "\\\\serveur\\partage\\"},
        {"\\\\serveur\\partage\\", ""},
        {"", ""},
    };
    for (const auto& [folder, parent] : cases) {
        EXPECT_EQ(platform::filelist::WindowsParentFolder(folder), parent) << folder;
    }
    // "*.*" is left out of the text, since splitting a folder without a pattern gives it back.
    EXPECT_EQ(platform::filelist::FolderTextWithPattern("C:\\a\\", "*.*",
                                                        platform::filelist::kWindowsFolders),
              "C:\\a\\");
    EXPECT_EQ(platform::filelist::FolderTextWithPattern("C:\\a\\", "*.txt",
                                                        platform::filelist::kWindowsFolders),
              "C:\\a\\*.txt");
    // The drive list takes no pattern; adding one would turn its empty text into something else.
    EXPECT_EQ(
        platform::filelist::FolderTextWithPattern("", "*.txt", platform::filelist::kWindowsFolders),
        "");
}

// What the program's marks show and what the filter leaves.
FileListMark Differs(const std::string& text) {
    // A tinted mark whose last flag is false: the filter keeps its row.
    return FileListMark{text, true, platform::Rgb{200, 0, 0}, false};
}
FileListMark Same() {
    // Not tinted, and the last flag is true: the filter leaves such a row out.
    return FileListMark{"identique", false, {}, true};
}

platform::FileListMarkSource CompareOf(std::map<std::string, FileListMark> marks,
                                       std::vector<std::string>* asked = nullptr) {
    // The marks are copied into the function, so the map passed in may go away. `asked` is kept as
    // a pointer and must last as long as the core may still call the function.
    return [marks, asked](const std::string& folder,
                          const std::string& name) -> std::optional<FileListMark> {
        if (asked != nullptr) {
            asked->push_back(folder + name);
        }
        // Looked up by name alone; the folder is used only for the list of questions.
        const auto found = marks.find(name);
        // No value for a name that is not in the map, which the core shows as a row without a
        // mark.
        return found == marks.end() ? std::nullopt : std::optional(found->second);
    };
}

TEST_F(CoreTest, MarksAreFoundByNameForEveryRowShownAndDrawnOnlyOnceSet) {
    Show({"a", "b", "c"});
    EXPECT_FALSE(core_.HasMarks());
    EXPECT_EQ(core_.MarkAt(1), nullptr);
    std::vector<std::string> asked;
    // "c" is given no mark on purpose, to tell a row without one from a row with one.
    core_.SetMarks(CompareOf({{"a", Same()}, {"b", Differs("plus récent ici")}}, &asked));
    EXPECT_TRUE(core_.HasMarks());
    EXPECT_EQ(view_.marksChanged, 1);
    EXPECT_TRUE(view_.changing.empty()) << "the rows stay";
    // One question for each row, asked as soon as the marks are set and not when a row is drawn.
    EXPECT_EQ(asked, (std::vector<std::string>{"/data/a", "/data/b", "/data/c"}))
        << "never for \"..\"";
    EXPECT_EQ(core_.MarkAt(0), nullptr);
    EXPECT_EQ(core_.MarkAt(1)->text, "identique");
    EXPECT_EQ(core_.MarkAt(2)->text, "plus récent ici");
    EXPECT_TRUE(core_.MarkAt(2)->tinted);
    EXPECT_EQ(core_.MarkAt(3), nullptr) << "a name the compare did not see";

    // A re-list looks the new rows up; another folder too.
    ASSERT_TRUE(Relist({"0", "b", "c"}));
    // "b" is still at row 2, now behind "0", which has no mark.
    EXPECT_EQ(core_.MarkAt(2)->text, "plus récent ici");
    EXPECT_EQ(core_.MarkAt(1), nullptr);
    // Emptied so that only the questions about the new folder remain.
    asked.clear();
    core_.ShowFolder(FolderText{"/data/sub/", "*"}, RowsOf({"a"}));
    EXPECT_EQ(asked, std::vector<std::string>{"/data/sub/a"});
    // The core keeps the source and asks it again for each folder. This one ignores the folder, so
    // "a" gets the same mark here.
    EXPECT_EQ(core_.MarkAt(1)->text, "identique");

    core_.ClearMarks();
    EXPECT_FALSE(core_.HasMarks());
    EXPECT_EQ(core_.MarkAt(1), nullptr);
    // Showing a folder again would bring the marks back if the source had only been hidden.
    core_.ShowFolder(FolderText{"/data/", "*"}, RowsOf({"a"}));
    EXPECT_EQ(core_.MarkAt(1), nullptr) << "dropped for good";
}

TEST_F(CoreTest, TheFilterShowsOnlyRowsNoMarkLeavesOutAndKeepsWhatIsStillShown) {
    Show({"a", "b", "c", "d"});
    // The filter may be switched on before there are marks; it takes effect as soon as they are
    // set.
    core_.SetFilter(true);
    EXPECT_EQ(core_.RowCount(), 5) << "without marks the filter leaves every row";
    core_.SetMarks(CompareOf({{"a", Same()}, {"b", Differs("b")}, {"c", Same()}}));
    EXPECT_EQ(NamesOf(core_), (std::vector<std::string>{"..", "b", "d"}))
        << "\"..\" always, and a row without a mark";
    EXPECT_EQ(view_.changed, std::vector<RowsChange>{RowsChange::Filtered});
    // "b" is selected last, so it has the focus in what follows.
    core_.SetRowSelected(core_.RowNamed("d"), true);
    core_.SetRowSelected(core_.RowNamed("b"), true);
    core_.TakeProgramChanges();
    EXPECT_EQ(core_.RowState(1), platform::kItemFile | platform::kItemSelected);

    // Rows that come back take their old places, so "b" and "d" move to rows 2 and 4, and their
    // selection and the focus move with them.
    core_.SetFilter(false);
    EXPECT_EQ(NamesOf(core_), (std::vector<std::string>{"..", "a", "b", "c", "d"}));
    EXPECT_EQ(SelectedNames(core_), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(FocusName(core_), "b");

    // "a" now has both the selection and the focus, and its mark makes the filter leave it out.
    // Its selection goes with it, and no other row gets the focus.
    core_.SetRowSelected(core_.RowNamed("a"), true);
    core_.SetFilter(true);
    EXPECT_EQ(SelectedNames(core_), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(core_.FocusRow(), -1) << "the focus row is left out";

    // A re-list filters the new rows; a sort keeps them filtered.
    ASSERT_TRUE(Relist({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(NamesOf(core_), (std::vector<std::string>{"..", "b", "d", "e"}));
    EXPECT_EQ(SelectedNames(core_), (std::vector<std::string>{"b", "d"}));
    // The numbers count all six rows, not the four shown. An order made from the visible rows
    // alone would not fit.
    core_.ApplyOrder(core_.OrderForColumn(platform::kColumnName), {0, 5, 4, 3, 2, 1});
    EXPECT_EQ(NamesOf(core_), (std::vector<std::string>{"..", "e", "d", "b"}));
    EXPECT_EQ(SelectedNames(core_), (std::vector<std::string>{"d", "b"}));
    EXPECT_EQ(core_.AllRows().size(), 6u);

    // "a" and "c" come back, but neither the order nor the selection changes.
    core_.ClearMarks();
    EXPECT_EQ(core_.RowCount(), 6) << "no marks, nothing left out";
    EXPECT_EQ(SelectedNames(core_), (std::vector<std::string>{"d", "b"}));
}

// The name itself is not part of the description; each of the other columns is named before its
// text.
TEST(RowDescriptionTest, ColumnsThenTheMarkAsAReaderHearsThem) {
    const Row file{"a.jpg", 3000, 0, 0, RowKind::File};
    // The texts come from the cells and not from the row's numbers, so what is read out is what
    // the columns show.
    const std::array<std::string, 4> cells = {"a.jpg", "2,9 Ko", "image JPEG", "18/12/2024 10:32"};
    EXPECT_EQ(platform::filelist::DescribeRow(file, cells, nullptr),
              "Taille : 2,9 Ko, Type : image JPEG, Modifié le : 18/12/2024 10:32");
    const FileListMark newer{"plus récent ici", false, {}, false};
    EXPECT_EQ(platform::filelist::DescribeRow(file, cells, &newer),
              "Taille : 2,9 Ko, Type : image JPEG, Modifié le : 18/12/2024 10:32, plus récent ici");
    // Empty cells are skipped together with their label: no "Taille" and no "Modifié le" for this
    // folder.
    const Row folder{"sous", 0, 0, 0, RowKind::Folder};
    EXPECT_EQ(platform::filelist::DescribeRow(folder, {"sous", "", "Dossier", ""}, &newer),
              "Type : Dossier, plus récent ici");
    // ".." has a fixed text. Its cells may be empty, and the mark passed along is not mentioned.
    const Row parent{"..", 0, 0, 0, RowKind::Parent};
    EXPECT_EQ(platform::filelist::DescribeRow(parent, {}, &newer), "Dossier parent");
}

}  // namespace
