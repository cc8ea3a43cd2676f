// The selected rows and the focus row of a list, by row, kept beside the toolkit view's own
// selection so that reading a row's state, or selecting every row one by one as select-all
// does, asks the view nothing. The view's changes (the user's) come in as they happen; the
// program's wait and reach the view in one step once the program's call is over.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform::filelist {

class RowSelection {
public:
    // After the rows were replaced: nothing selected, no focus row, nothing waiting.
    void Reset(std::size_t rows);

    std::size_t RowCount() const { return selected_.size(); }
    bool IsSelected(int row) const;
    // The lowest selected row, -1 when none is.
    int First() const;
    std::size_t Count() const { return count_; }
    std::vector<int> SelectedRows() const;
    // The selected rows as runs of neighbours, first and last row of each, in order.
    std::vector<std::pair<int, int>> SelectedRuns() const;
    // The focus row, -1 for none, as the program or the user set it last.
    int Focus() const { return focus_; }

    // What the view did (the user, or the view on its own): rows `from` to `to` are now
    // selected or not; `row` now has the focus (-1: none), unless the program's focus row still
    // waits for the view.
    void Noted(int from, int to, bool selected);
    void NotedFocus(int row);

    // The program's changes, for the view later.
    void Set(int row, bool selected);
    void SetFocus(int row);
    bool Waiting() const { return !waiting_.empty() || focusWaiting_; }

    // What the view is to be told of the waiting changes, which are then no longer waiting:
    // every row at once when all or none end selected, otherwise the rows changed; and the
    // focus row when it moved.
    struct Push {
        enum class Kind { Nothing, SelectAll, DeselectAll, Rows } kind = Kind::Nothing;
        std::vector<std::pair<int, bool>> rows;
        bool focusMoved = false;
        int focus = -1;
    };
    Push TakeWaiting();

private:
    void Put(std::size_t row, bool selected);

    std::vector<char> selected_;
    std::size_t count_ = 0;
    int focus_ = -1;
    std::vector<int> waiting_;
    std::vector<char> isWaiting_;
    bool focusWaiting_ = false;
};

}  // namespace platform::filelist
