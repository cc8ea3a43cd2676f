/*
 * Holds one flag per row, with a running count of the selected ones that lets searches stop early.
 * Noted and NotedFocus record what the view already did, while Set and SetFocus also queue the
 * change. TakeWaiting then empties that queue into one Push for the view.
 */
#include "platform/filelist/core/row_selection.h"

#include <algorithm>

namespace platform::filelist {

void RowSelection::Reset(std::size_t rows) {
    selected_.assign(rows, 0);
    // Made when the program first changes a row: most listings are only looked at.
    isWaiting_.clear();
    isWaiting_.shrink_to_fit();
    waiting_.clear();
    count_ = 0;
    focus_ = -1;
    focusWaiting_ = false;
}

bool RowSelection::IsSelected(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < selected_.size() &&
           selected_[static_cast<std::size_t>(row)] != 0;
}

int RowSelection::First() const {
    if (count_ == 0) {
        return -1;
    }
    const auto found = std::find(selected_.begin(), selected_.end(), 1);
    return found == selected_.end() ? -1 : static_cast<int>(found - selected_.begin());
}

std::vector<int> RowSelection::SelectedRows() const {
    std::vector<int> rows;
    rows.reserve(count_);
    // Stops once count_ rows are found, so a few rows selected near the top do not cost a walk
    // through the whole list.
    for (std::size_t row = 0; row < selected_.size() && rows.size() < count_; ++row) {
        if (selected_[row] != 0) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

// Rows 1, 2, 3 and 7 selected give the runs (1, 3) and (7, 7).
std::vector<std::pair<int, int>> RowSelection::SelectedRuns() const {
    std::vector<std::pair<int, int>> runs;
    std::size_t seen = 0;
    for (std::size_t row = 0; row < selected_.size() && seen < count_;) {
        if (selected_[row] == 0) {
            ++row;
            continue;
        }
        std::size_t last = row;
        while (last + 1 < selected_.size() && selected_[last + 1] != 0) {
            ++last;
        }
        runs.emplace_back(static_cast<int>(row), static_cast<int>(last));
        seen += last - row + 1;
        row = last + 1;
    }
    return runs;
}

// The count moves only when the flag really changes, so selecting a row twice counts it once. The
// caller must have checked the range.
void RowSelection::Put(std::size_t row, bool selected) {
    const char now = selected ? 1 : 0;
    if (selected_[row] != now) {
        selected_[row] = now;
        count_ = selected ? count_ + 1 : count_ - 1;
    }
}

void RowSelection::Noted(int from, int to, bool selected) {
    const auto rows = static_cast<int>(selected_.size());
    from = std::max(from, 0);
    to = std::min(to, rows - 1);
    // The whole list is written in one go, and the count follows without looking at the old flags.
    if (from == 0 && to == rows - 1) {
        std::fill(selected_.begin(), selected_.end(), selected ? 1 : 0);
        count_ = selected ? selected_.size() : 0;
        return;
    }
    for (int row = from; row <= to; ++row) {
        Put(static_cast<std::size_t>(row), selected);
    }
}

void RowSelection::NotedFocus(int row) {
    // The view catching up on its own before it was told of the program's focus row: the
    // program's stays (the user's input always finds the program's changes taken first).
    if (!focusWaiting_) {
        focus_ = row >= 0 && static_cast<std::size_t>(row) < selected_.size() ? row : -1;
    }
}

// Queues the row even when its state stays the same. A row outside the list is ignored.
void RowSelection::Set(int row, bool selected) {
    if (row < 0 || static_cast<std::size_t>(row) >= selected_.size()) {
        return;
    }
    const auto index = static_cast<std::size_t>(row);
    Put(index, selected);
    if (isWaiting_.empty()) {
        isWaiting_.assign(selected_.size(), 0);
    }
    // A row is queued once however often it is set; its final state is read in TakeWaiting.
    if (isWaiting_[index] == 0) {
        isWaiting_[index] = 1;
        waiting_.push_back(row);
    }
}

void RowSelection::SetFocus(int row) {
    focus_ = row >= 0 && static_cast<std::size_t>(row) < selected_.size() ? row : -1;
    focusWaiting_ = true;
}

RowSelection::Push RowSelection::TakeWaiting() {
    Push push;
    if (!waiting_.empty()) {
        // The totals decide, not the number of rows changed: in a list of three with two selected,
        // setting the third gives SelectAll.
        if (count_ == selected_.size()) {
            push.kind = Push::Kind::SelectAll;
        } else if (count_ == 0) {
            push.kind = Push::Kind::DeselectAll;
        } else {
            push.kind = Push::Kind::Rows;
            push.rows.reserve(waiting_.size());
            for (int row : waiting_) {
                push.rows.emplace_back(row, selected_[static_cast<std::size_t>(row)] != 0);
            }
        }
        // Only the queued rows are unmarked, which keeps a small change cheap in a long list.
        // Without this, a later Set would not queue them again.
        for (int row : waiting_) {
            isWaiting_[static_cast<std::size_t>(row)] = 0;
        }
        waiting_.clear();
    }
    // The focus is reported even when no row waits. Clearing the flag afterwards lets NotedFocus
    // follow the view again.
    push.focusMoved = focusWaiting_;
    push.focus = focus_;
    focusWaiting_ = false;
    return push;
}

}  // namespace platform::filelist
