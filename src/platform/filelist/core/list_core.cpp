/*
 * Holds the rows of one list with their order, marks, filter and selection, and drives a view
 * through ListCoreView. Row numbers in its calls are places among the rows shown; ReadIndex turns
 * them into places in rows_, which the marks and the kept state use. A change that can alter which
 * rows are shown, or where, goes through Reshow, which warns the view, makes the change, rebuilds
 * the shown rows and the selection, then tells the view. The program's selection changes wait
 * until the view collects them, while their reports go out at once.
 */
#include "platform/filelist/core/list_core.h"

#include <algorithm>

#include "platform/filelist/core/discard_rows.h"

namespace platform::filelist {

ListCore::ListCore(int id, const FolderRules& rules, ListCoreView& view)
    : id_(id), rules_(rules), view_(view) {}

int ListCore::RowCount() const {
    return static_cast<int>(narrowed_ ? shownRows_.size() : rows_.size());
}

// Does not check the range, so `row` must be a row shown. With shownRows_ {0, 3, 5}, row 1 gives
// 3.
std::size_t ListCore::ReadIndex(int row) const {
    const auto place = static_cast<std::size_t>(row);
    return narrowed_ ? shownRows_[place] : place;
}

const Row* ListCore::RowAt(int row) const {
    if (row < 0 || row >= RowCount()) {
        return nullptr;
    }
    return &rows_[ReadIndex(row)];
}

int ListCore::RowState(int row) const {
    const Row* entry = RowAt(row);
    if (entry == nullptr) {
        return 0;
    }
    int state = entry->IsDirectory() ? kItemDirectory : kItemFile;
    if (selection_.IsSelected(row)) {
        state |= kItemSelected;
    }
    return state;
}

const FileListMark* ListCore::MarkAt(int row) const {
    if (row < 0 || row >= RowCount()) {
        return nullptr;
    }
    return marks_.Of(ReadIndex(row));
}

// Searches the rows shown only, so a name the filter leaves out gives -1 too.
int ListCore::RowNamed(const std::string& name) const {
    for (int row = 0; row < RowCount(); ++row) {
        if (RowAt(row)->name == name) {
            return row;
        }
    }
    return -1;
}

void ListCore::ChooseShownRows() {
    shownRows_.clear();
    narrowed_ = false;
    if (!filter_ || !marks_.Set()) {
        return;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const FileListMark* mark = marks_.Of(i);
        // A row goes only when its mark says so; rows without a mark stay.
        if (rows_[i].kind == RowKind::Parent || mark == nullptr || !mark->filteredOut) {
            shownRows_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // When nothing was left out, shownRows_ would just count 0, 1, 2, so it is dropped and row
    // numbers index rows_ directly.
    narrowed_ = shownRows_.size() != rows_.size();
    if (!narrowed_) {
        shownRows_.clear();
    }
}

// Has to run before the rows change, as ReadIndex goes through the current shownRows_.
ListCore::ViewState ListCore::CaptureState() const {
    ViewState state;
    for (const auto& [first, last] : selection_.SelectedRuns()) {
        for (int row = first; row <= last; ++row) {
            state.selected.push_back(ReadIndex(row));
        }
    }
    if (const int focus = selection_.Focus(); focus >= 0) {
        state.focus = static_cast<std::int64_t>(ReadIndex(focus));
    }
    return state;
}

// Reverses shownRows_: {0, 3} over four rows gives {0, -1, -1, 1}. Empty while all rows are shown,
// when PlaceNow does not read it.
std::vector<int> ListCore::ShownPlaces() const {
    std::vector<int> shownAt;
    if (narrowed_) {
        shownAt.assign(rows_.size(), -1);
        for (std::size_t place = 0; place < shownRows_.size(); ++place) {
            shownAt[shownRows_[place]] = static_cast<int>(place);
        }
    }
    return shownAt;
}

// Goes from the old place to the new one by rowNow, then to the row shown by shownAt. With rowNow
// {0, -1, 1}, the row read at 2 is now at 1; if shownAt is {0, -1}, the filter hides it and the
// answer is -1.
int ListCore::PlaceNow(std::size_t before, const std::vector<int>& rowNow,
                       const std::vector<int>& shownAt) const {
    std::int64_t now = static_cast<std::int64_t>(before);
    if (!rowNow.empty()) {
        now = before < rowNow.size() ? rowNow[before] : -1;
    }
    if (now < 0 || static_cast<std::size_t>(now) >= rows_.size()) {
        return -1;
    }
    return narrowed_ ? shownAt[static_cast<std::size_t>(now)] : static_cast<int>(now);
}

void ListCore::RestoreState(const ViewState& state, const std::vector<int>& rowNow,
                            const std::vector<int>& shownAt) {
    for (std::size_t before : state.selected) {
        if (const int row = PlaceNow(before, rowNow, shownAt); row >= 0) {
            selection_.Set(row, true);
        }
    }
    selection_.SetFocus(
        state.focus >= 0 ? PlaceNow(static_cast<std::size_t>(state.focus), rowNow, shownAt) : -1);
}

template <typename Change>
void ListCore::Reshow(RowsChange kind, const std::vector<int>* rowNow, Change change) {
    // Lives until the end, so a view that calls ViewChanged while it swaps its rows queues no
    // Change.
    const Quiet quiet(*this);
    const ViewState state = kind == RowsChange::NewFolder ? ViewState{} : CaptureState();
    // Where each row shown before was read, for a view that follows its rows as they move.
    std::vector<std::size_t> readBefore;
    if (kind == RowsChange::Reordered) {
        readBefore.reserve(static_cast<std::size_t>(RowCount()));
        for (int row = 0; row < RowCount(); ++row) {
            readBefore.push_back(ReadIndex(row));
        }
    }
    view_.RowsChanging(kind);
    // Old places can no longer be looked up after this, so the state and readBefore were taken
    // above.
    change();
    ChooseShownRows();
    // Sized by the rows now shown, so it follows ChooseShownRows and comes before RestoreState.
    selection_.Reset(static_cast<std::size_t>(RowCount()));
    viewAsked_ = false;
    const std::vector<int> none;
    const std::vector<int>& moved = rowNow != nullptr ? *rowNow : none;
    const std::vector<int> shownAt = ShownPlaces();
    if (kind != RowsChange::NewFolder) {
        RestoreState(state, moved, shownAt);
    }
    // Filled for Reordered only, as readBefore is empty otherwise, and valid only during the
    // RowsChanged call.
    shownNow_.clear();
    for (std::size_t before : readBefore) {
        shownNow_.push_back(PlaceNow(before, moved, shownAt));
    }
    view_.RowsChanged(kind);
    shownNow_.clear();
}

void ListCore::ShowFolder(const FolderText& shown, std::vector<Row> rows) {
    Reshow(RowsChange::NewFolder, nullptr, [&] {
        shown_ = shown;
        rows_.swap(rows);
        marks_.LookUp(shown_.folder, rows_);
    });
    // After the swap `rows` holds the old rows, let go once the view has the new ones.
    DiscardRows(std::move(rows));
}

SortOrder ListCore::OrderForColumn(int column) const {
    SortOrder order = order_;
    order.descending = order.column == column ? !order.descending : false;
    order.column = column;
    return order;
}

void ListCore::ApplyOrder(SortOrder order, const std::vector<std::uint32_t>& indices) {
    // Indices worked out for another number of rows are ignored, and the order stays as it was.
    if (indices.size() != rows_.size()) {
        return;
    }
    std::vector<int> rowNow(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // `indices` names the old row for each new place; rowNow needs the reverse. {2, 0, 1}
        // becomes {1, 2, 0}: old row 0 now stands at 1.
        rowNow[indices[i]] = static_cast<int>(i);
    }
    Reshow(RowsChange::Reordered, &rowNow, [&] {
        order_ = order;
        rows_ = Reordered(rows_, indices);
        marks_.Reorder(indices);
    });
}

RelistPacer::Decision ListCore::NextRelist(bool blocked) const {
    return pacer_.Next(RelistPacer::Clock::now(), blocked);
}

bool ListCore::TakeRelist(std::uint64_t ticket, std::vector<Row> fresh, const RowChanges& changes,
                          std::chrono::milliseconds cost) {
    // Finished comes first in the test, so the pacer learns of the end even when nothing changed.
    if (!pacer_.Finished(ticket, cost, RelistPacer::Clock::now()) || changes.same) {
        return false;
    }
    Reshow(RowsChange::Relisted, &changes.rowNow, [&] {
        rows_.swap(fresh);
        marks_.LookUp(shown_.folder, rows_);
    });
    DiscardRows(std::move(fresh));
    Post(ControlEventType::FolderRefreshed);
    return true;
}

bool ListCore::TakeRelist(std::uint64_t ticket, std::vector<Row> fresh,
                          std::chrono::milliseconds cost) {
    // Spares the comparison when no re-list is running; the ticket itself is judged in the other
    // TakeRelist.
    if (!pacer_.Running()) {
        return false;
    }
    const RowChanges changes = CompareRows(rows_, fresh);
    return TakeRelist(ticket, std::move(fresh), changes, cost);
}

void ListCore::WaitForView() {
    // Several changes in a row ask the view once; TakeProgramChanges and Reshow clear the flag, so
    // a later change asks again.
    if (!viewAsked_) {
        viewAsked_ = true;
        view_.ProgramChangesWaiting();
    }
}

void ListCore::SetRowSelected(int row, bool selected) {
    if (RowAt(row) == nullptr) {
        return;
    }
    selection_.Set(row, selected);
    if (selected) {
        selection_.SetFocus(row);
    } else if (selection_.Focus() == row) {
        selection_.SetFocus(-1);
    }
    WaitForView();
    // The view takes the change over later, all at once; the report is due now.
    Post(ControlEventType::Change);
}

RowSelection::Push ListCore::TakeProgramChanges() {
    viewAsked_ = false;
    return selection_.TakeWaiting();
}

void ListCore::ViewChanged() const {
    if (!IsQuiet()) {
        Post(ControlEventType::Change);
    }
}

void ListCore::Activate(int row) {
    const Row* entry = RowAt(row);
    // A place without a row is reported like a file.
    if (entry == nullptr || !entry->IsDirectory()) {
        Post(ControlEventType::LeftDoubleClick);
        return;
    }
    // `entry` points into rows_, so the target is worked out before the view is asked to open it,
    // which may replace the rows.
    const std::string target = FolderOpenedBy(*entry, shown_.folder, rules_.parent(shown_.folder),
                                              rules_.syntax.separator);
    // The pattern goes along, as it does in the shell's own lists.
    view_.OpenFolderText(FolderTextWithPattern(target, shown_.pattern, rules_.syntax));
    Post(ControlEventType::Change);
}

void ListCore::ActivateParent() {
    // Looks at the first row shown only; in a list that does not begin with ".." nothing happens.
    if (const Row* first = RowAt(0); first != nullptr && first->kind == RowKind::Parent) {
        Activate(0);
    }
}

bool ListCore::FocusOnFolder() const {
    const Row* row = RowAt(FocusRow());
    return row != nullptr && row->IsDirectory();
}

void ListCore::SetMarks(FileListMarkSource source) {
    marks_.SetSource(std::move(source));
    // With the filter on, new marks can change which rows are shown, so a repaint of the marks
    // would not be enough.
    if (filter_) {
        Reshow(RowsChange::Filtered, nullptr, [&] { marks_.LookUp(shown_.folder, rows_); });
        return;
    }
    marks_.LookUp(shown_.folder, rows_);
    view_.MarksChanged();
}

void ListCore::ClearMarks() {
    if (!marks_.Set()) {
        return;
    }
    // Tests narrowed_, not filter_: a filter that hides nothing shows the same rows without marks,
    // so their places and the selection can stay.
    if (narrowed_) {
        Reshow(RowsChange::Filtered, nullptr, [&] { marks_.Clear(); });
        return;
    }
    marks_.Clear();
    view_.MarksChanged();
}

void ListCore::SetFilter(bool on) {
    if (filter_ == on) {
        return;
    }
    // Without marks the filter has nothing to leave out; the flag is kept and takes effect at the
    // next SetMarks.
    if (!marks_.Set()) {
        filter_ = on;
        return;
    }
    Reshow(RowsChange::Filtered, nullptr, [&] { filter_ = on; });
}

// Leaves the event's window at -1, as the core knows only its control id; the view's Report queues
// it from the right window.
void ListCore::Post(ControlEventType type) const {
    Event report;
    report.kind = EventKind::ControlEvent;
    report.source = id_;
    report.type = type;
    view_.Report(std::move(report));
}

void ListCore::PostDrop(std::vector<std::string> paths) const {
    Event report;
    report.kind = EventKind::FilesDropped;
    report.source = id_;
    report.droppedFiles = std::move(paths);
    view_.Report(std::move(report));
}

}  // namespace platform::filelist
