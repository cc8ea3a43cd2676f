// What a file list is, whichever toolkit shows it: the folder it shows, its rows in their
// order, the rows a filter leaves shown, each row's mark, the selection and the focus row, when
// to read the folder again, what the user keeps across a re-list or a sort, and which reports
// go to the program and when. The Qt model and views and the Win32 owner-data list view only
// show it and hand it the user's input. Standard C++; the user-interface thread's only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/filelist/core/folder_text.h"
#include "platform/filelist/core/relist_pacer.h"
#include "platform/filelist/core/row.h"
#include "platform/filelist/core/row_changes.h"
#include "platform/filelist/core/row_marks.h"
#include "platform/filelist/core/row_order.h"
#include "platform/filelist/core/row_selection.h"

namespace platform::filelist {

// How the rows a view shows are changing.
enum class RowsChange {
    NewFolder,  // a folder shown anew: nothing selected, no focus row, scrolled to the top
    Relisted,   // the folder read again after a change on disk
    Reordered,  // the same rows in another order
    Filtered,   // the filter or the marks leave other rows shown
};

// What a core asks of the toolkit's view that shows it.
class ListCoreView {
public:
    virtual ~ListCoreView() = default;
    // Every row shown is about to change: the view lets go of what it holds by row.
    virtual void RowsChanging(RowsChange change) = 0;
    // The new rows are in place, with the selection and focus row kept for them waiting
    // (TakeProgramChanges): the view shows them, at the top for NewFolder, otherwise where it
    // was scrolled.
    virtual void RowsChanged(RowsChange change) = 0;
    // The program changed the selection or the focus row: the view takes the changes
    // (TakeProgramChanges) once the program's call is over, or before the user's next input,
    // whichever comes first. Called once until they are taken.
    virtual void ProgramChangesWaiting() = 0;
    // The rows' marks changed, not the rows.
    virtual void MarksChanged() = 0;
    // Shows another folder text, as the list's ShowFolderText does (the reading is the view's).
    virtual void OpenFolderText(const std::string& text) = 0;
    // Queues a report of the list (its kind, source and type filled in) for the program, from
    // the window the list lies in.
    virtual void Report(Event report) = 0;
};

class ListCore {
public:
    // The list registered as control `id`, following `rules` for its folder texts.
    ListCore(int id, const FolderRules& rules, ListCoreView& view);
    ListCore(const ListCore&) = delete;
    ListCore& operator=(const ListCore&) = delete;

    int Id() const { return id_; }
    const FolderRules& Rules() const { return rules_; }
    // The folder shown, ending with the separator ("" for the drive list), and its pattern.
    const std::string& Folder() const { return shown_.folder; }
    const std::string& Pattern() const { return shown_.pattern; }
    const FolderText& Shown() const { return shown_; }

    // The rows shown (those the filter leaves), by their place in the view.
    int RowCount() const;
    const Row* RowAt(int row) const;
    // kItemFile or kItemDirectory, with kItemSelected; 0 for no such row.
    int RowState(int row) const;
    // nullptr for a row without a mark.
    const FileListMark* MarkAt(int row) const;
    bool HasMarks() const { return marks_.Set(); }
    // Every row read, in Order(), those the filter leaves out included: what a sort reorders
    // and a re-list compares with. They change only through the calls below.
    const std::vector<Row>& AllRows() const { return rows_; }
    SortOrder Order() const { return order_; }
    // The row shown named `name`, -1 for none.
    int RowNamed(const std::string& name) const;

    // Shows `rows` (read in Order()) as the rows of `shown`: nothing selected, no focus row.
    // Queues nothing.
    void ShowFolder(const FolderText& shown, std::vector<Row> rows);
    // The order a click on `column`'s header asks for: a new column ascending, the same one
    // reversed.
    SortOrder OrderForColumn(int column) const;
    // Puts the rows in `order`, as SortedIndices gave it for AllRows(); the selection and the
    // focus row stay on their rows.
    void ApplyOrder(SortOrder order, const std::vector<std::uint32_t>& indices);
    // While the view is told that the rows were Reordered (RowsChanged): for each row it showed
    // before, where that row is shown now.
    const std::vector<int>& ShownRowsNow() const { return shownNow_; }

    // Re-reading the folder after it changed on disk (RelistPacer says when). The view reads;
    // the rows it compares with (AllRows) stay as they are until it hands the result back, or
    // it leaves the re-list first.
    void FolderChanged() { pacer_.Changed(); }
    RelistPacer::Decision NextRelist(bool blocked) const;
    std::uint64_t StartRelist() { return pacer_.Started(); }
    // The rows are about to change otherwise (a sort): the re-list under way is read again.
    void LeaveRelist() { pacer_.Left(); }
    // Another folder is about to be read: no re-list is wanted or taken any more.
    void ForgetRelists() { pacer_.Reset(); }
    bool Relisting() const { return pacer_.Running(); }
    // The re-list `ticket` read `fresh`, which differs from AllRows() as `changes` says. Shows
    // the new rows when the re-list is still the one wanted and something changed, keeping the
    // selection and the focus row on the rows still there, and reports FolderRefreshed;
    // whether it showed them.
    bool TakeRelist(std::uint64_t ticket, std::vector<Row> fresh, const RowChanges& changes,
                    std::chrono::milliseconds cost);
    // The same, comparing the rows here when the re-list is still the one wanted.
    bool TakeRelist(std::uint64_t ticket, std::vector<Row> fresh, std::chrono::milliseconds cost);

    // The selection and the focus row (-1: none), as the program or the user set them last.
    bool IsSelected(int row) const { return selection_.IsSelected(row); }
    int FirstSelectedRow() const { return selection_.First(); }
    int FocusRow() const { return selection_.Focus(); }
    std::vector<std::pair<int, int>> SelectedRuns() const { return selection_.SelectedRuns(); }
    // The program selects (which gives the row the focus) or deselects (which takes the focus
    // from it) a row; reported as Change at once, even when the row was already so, and handed
    // to the view later, all the program's changes in one step.
    void SetRowSelected(int row, bool selected);
    // The changes the view is to show, which then no longer wait.
    RowSelection::Push TakeProgramChanges();
    bool ProgramChangesWait() const { return selection_.Waiting(); }
    // What the view did, the user's doing: rows `from` to `to` are now selected or not; the
    // focus is now on `row` (-1: none). ViewChanged reports it, unless the core is quiet.
    void NoteViewSelection(int from, int to, bool selected) {
        selection_.Noted(from, to, selected);
    }
    void NoteViewFocus(int row) { selection_.NotedFocus(row); }
    void ViewChanged() const;

    // Double click or Enter on `row`: a folder, ".." or a drive opens here, with the pattern, as
    // in the shell's lists (reported as Change); anything else is reported as LeftDoubleClick.
    void Activate(int row);
    // Backspace: the ".." row's folder, when there is one.
    void ActivateParent();
    // Whether Enter belongs to the list: the focus row opens a folder.
    bool FocusOnFolder() const;

    // The program's marks and filter (platform/filelist.h).
    void SetMarks(FileListMarkSource source);
    void ClearMarks();
    void SetFilter(bool on);
    bool Filtering() const { return filter_; }

    // Queues a report of the list for the program.
    void Post(ControlEventType type) const;
    void PostDrop(std::vector<std::string> paths) const;
    // Changes the list makes itself, or the view on its own (a focus row given on focus-in),
    // are not the user's: no Change while one of these lives.
    class Quiet {
    public:
        explicit Quiet(ListCore& core) : core_(core) { ++core_.quiet_; }
        ~Quiet() { --core_.quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        ListCore& core_;
    };
    bool IsQuiet() const { return quiet_ > 0; }

private:
    // What a change of the rows keeps: the selected rows and the focus row, as places in the
    // rows read (AllRows), found again by name among the new ones.
    struct ViewState {
        std::vector<std::size_t> selected;
        std::int64_t focus = -1;
    };
    ViewState CaptureState() const;
    // Where each row read now is shown, while the filter leaves rows out (-1: left out).
    std::vector<int> ShownPlaces() const;
    // Where the row read at `before` is shown now, -1 for nowhere. `rowNow`: for each row read
    // before, its place among the rows read now (-1: gone); empty when they are the same rows.
    int PlaceNow(std::size_t before, const std::vector<int>& rowNow,
                 const std::vector<int>& shownAt) const;
    void RestoreState(const ViewState& state, const std::vector<int>& rowNow,
                      const std::vector<int>& shownAt);
    // Shows anew: the view lets go, `change` is made, the filter and the selection follow.
    template <typename Change>
    void Reshow(RowsChange kind, const std::vector<int>* rowNow, Change change);
    void ChooseShownRows();
    std::size_t ReadIndex(int row) const;
    void WaitForView();

    const int id_;
    const FolderRules& rules_;
    ListCoreView& view_;
    FolderText shown_;
    // Every row read, in order_, and the marks of each.
    std::vector<Row> rows_;
    SortOrder order_;
    RowMarks marks_;
    // The filter asked for, and while it leaves rows out, the places in rows_ of those shown.
    bool filter_ = false;
    bool narrowed_ = false;
    std::vector<std::uint32_t> shownRows_;
    // Over the rows shown.
    RowSelection selection_;
    bool viewAsked_ = false;
    std::vector<int> shownNow_;
    RelistPacer pacer_;
    int quiet_ = 0;
};

}  // namespace platform::filelist
