/*
 * Keeps a flag per row and a running count of the selected ones, which tells all or none without a
 * scan. Noted only updates the flags, while Set also queues the row; TakeWaiting turns the queue
 * into one instruction and empties it. Reset has to give the row count first, since rows beyond it
 * are ignored.
 */
#include "platform/filelist/win32/row_selection_win32.h"

#include <algorithm>

namespace platform::filelist::win32 {

void RowSelection::Reset(std::size_t rows) {
    selected_.assign(rows, 0);
    isWaiting_.assign(rows, 0);
    waiting_.clear();
    count_ = 0;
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
    for (std::size_t row = 0; row < selected_.size() && rows.size() < count_; ++row) {
        if (selected_[row] != 0) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

void RowSelection::Put(std::size_t row, bool selected) {
    const char now = selected ? 1 : 0;
    // The count moves only when the flag really flips, so selecting a row twice counts it once.
    if (selected_[row] != now) {
        selected_[row] = now;
        count_ = selected ? count_ + 1 : count_ - 1;
    }
}

void RowSelection::Noted(int from, int to, bool selected) {
    const auto rows = static_cast<int>(selected_.size());
    // With 5 rows, -1 to 9 is cut to 0 to 4 and filled in one go.
    from = std::max(from, 0);
    to = std::min(to, rows - 1);
    if (from == 0 && to == rows - 1) {
        std::fill(selected_.begin(), selected_.end(), selected ? 1 : 0);
        count_ = selected ? selected_.size() : 0;
        return;
    }
    for (int row = from; row <= to; ++row) {
        Put(static_cast<std::size_t>(row), selected);
    }
}

void RowSelection::Set(int row, bool selected) {
    if (row < 0 || static_cast<std::size_t>(row) >= selected_.size()) {
        return;
    }
    const auto index = static_cast<std::size_t>(row);
    Put(index, selected);
    // A row is queued once however often it changes; its state is read when the queue is taken, so
    // the last change wins.
    if (isWaiting_[index] == 0) {
        isWaiting_[index] = 1;
        waiting_.push_back(row);
    }
}

RowSelection::Push RowSelection::TakeWaiting() {
    Push push;
    if (waiting_.empty()) {
        return push;
    }
    // Something is waiting here, so the list has rows and a full count cannot mean an empty list.
    // Selecting 1,000 rows one by one ends as a single SelectAll.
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
    // Without clearing the marks, a later Set on these rows would no longer queue them.
    for (int row : waiting_) {
        isWaiting_[static_cast<std::size_t>(row)] = 0;
    }
    waiting_.clear();
    return push;
}

}  // namespace platform::filelist::win32
