/*
 * Keeps the selection as one flag per row and hands it to the views' selection model in batches.
 * Set and SetCurrent note what is wanted and queue a single PushNow for the event loop, while
 * Replace pushes at once. Changes made in the views come back through TakeViewsChange, which
 * pushing_ silences during a push. Between ParkCurrent and UnparkCurrent the current row is held
 * here instead of in the views.
 */
#include "platform/filelist/row_selection.h"

#include <algorithm>

namespace platform::filelist {

RowSelection::RowSelection(QItemSelectionModel& views, QObject* parent)
    : QObject(parent), views_(views) {
    connect(&views_, &QItemSelectionModel::selectionChanged, this, &RowSelection::TakeViewsChange);
}

// With pending_ cleared, a push queued for the former rows finds nothing to do when it runs.
// Whether the current row is parked is not changed.
void RowSelection::Reset(int rows) {
    selected_.assign(static_cast<std::size_t>(rows), 0);
    pending_ = false;
    pendingCurrent_ = kCurrentUnchanged;
    parkedCurrent_ = QPersistentModelIndex();
}

bool RowSelection::IsSelected(int row) const {
    return row >= 0 && row < static_cast<int>(selected_.size()) &&
           selected_[static_cast<std::size_t>(row)] != 0;
}

int RowSelection::First() const {
    const auto it = std::find(selected_.begin(), selected_.end(), 1);
    return it == selected_.end() ? -1 : static_cast<int>(it - selected_.begin());
}

std::vector<int> RowSelection::SelectedRows() const {
    std::vector<int> rows;
    for (std::size_t i = 0; i < selected_.size(); ++i) {
        if (selected_[i] != 0) {
            rows.push_back(static_cast<int>(i));
        }
    }
    return rows;
}

// The row waiting to be pushed wins over the parked one, and that over the views' own, so callers
// see their last wish before it is pushed; -1 means no current row.
int RowSelection::Current() const {
    if (pendingCurrent_ != kCurrentUnchanged) {
        return pendingCurrent_;
    }
    if (parked_) {
        return parkedCurrent_.isValid() ? parkedCurrent_.row() : -1;
    }
    return views_.currentIndex().row();
}

void RowSelection::Set(int row, bool selected) {
    if (row < 0 || row >= static_cast<int>(selected_.size())) {
        return;
    }
    selected_[static_cast<std::size_t>(row)] = selected ? 1 : 0;
    // Selecting a row also makes it current, and deselecting the current row leaves none: Set(4,
    // true) followed by Set(4, false) ends with -1, which is a wish of its own and not
    // kCurrentUnchanged.
    if (selected) {
        pendingCurrent_ = row;
    } else if (Current() == row) {
        pendingCurrent_ = -1;
    }
    SchedulePush();
}

void RowSelection::SetCurrent(int row) {
    pendingCurrent_ = row;
    SchedulePush();
}

void RowSelection::SetCurrentNow(int row) {
    const QModelIndex current = views_.model()->index(row, 0);
    if (parked_) {
        parkedCurrent_ = current;
    } else {
        views_.setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
}

void RowSelection::Replace(const std::vector<int>& rows, int current) {
    std::fill(selected_.begin(), selected_.end(), 0);
    for (int row : rows) {
        if (row >= 0 && row < static_cast<int>(selected_.size())) {
            selected_[static_cast<std::size_t>(row)] = 1;
        }
    }
    pendingCurrent_ = current;
    // PushNow returns early unless something is pending. A push queued before then finds the flag
    // cleared and does nothing.
    pending_ = true;
    PushNow();
}

void RowSelection::SchedulePush() {
    // However many rows are set before the event loop runs again, only one push is queued.
    if (!pending_) {
        pending_ = true;
        QMetaObject::invokeMethod(this, &RowSelection::PushNow, Qt::QueuedConnection);
    }
}

void RowSelection::PushNow() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    const QAbstractItemModel* model = views_.model();
    const int lastColumn = model->columnCount() - 1;
    // One range per run of selected rows, handed over in a single call: selecting rows one
    // by one in the toolkit costs time in proportion to what is already selected.
    QItemSelection selection;
    // Flags 0 1 1 0 1 give two ranges, rows 1 to 2 and row 4, each over all columns.
    for (std::size_t i = 0; i < selected_.size();) {
        if (selected_[i] == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end + 1 < selected_.size() && selected_[end + 1] != 0) {
            ++end;
        }
        selection.append(QItemSelectionRange(model->index(static_cast<int>(i), 0),
                                             model->index(static_cast<int>(end), lastColumn)));
        i = end + 1;
    }
    // The model reports the selection back while select runs; without this mark TakeViewsChange
    // would write the report into the flags being pushed.
    pushing_ = true;
    views_.select(selection, QItemSelectionModel::ClearAndSelect);
    if (pendingCurrent_ != kCurrentUnchanged) {
        const QModelIndex current = model->index(pendingCurrent_, 0);
        if (parked_) {
            parkedCurrent_ = current;
        } else {
            views_.setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        }
        pendingCurrent_ = kCurrentUnchanged;
    }
    pushing_ = false;
}

void RowSelection::ParkCurrent() {
    if (parked_) {
        return;
    }
    // Pushes first, so that a current row still waiting reaches the views and is the one parked.
    PushNow();
    parked_ = true;
    // Held as a persistent index, which the model keeps on the same row when rows move and makes
    // invalid when the row goes.
    parkedCurrent_ = views_.currentIndex();
    pushing_ = true;
    views_.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    pushing_ = false;
}

void RowSelection::UnparkCurrent() {
    if (!parked_) {
        return;
    }
    // Runs while parked_ is still set, so a waiting current row lands in parkedCurrent_ and is
    // then given to the views below.
    PushNow();
    parked_ = false;
    pushing_ = true;
    views_.setCurrentIndex(parkedCurrent_, QItemSelectionModel::NoUpdate);
    pushing_ = false;
    parkedCurrent_ = QPersistentModelIndex();
}

void RowSelection::PullFromViews() {
    std::fill(selected_.begin(), selected_.end(), 0);
    // With the flags cleared, the views' whole selection can be taken as newly selected.
    TakeViewsChange(views_.selection(), {});
}

void RowSelection::TakeViewsChange(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
    if (pushing_) {
        return;
    }
    auto mark = [this](const QItemSelection& ranges, char value) {
        for (const QItemSelectionRange& range : ranges) {
            // Rows beyond the flags are skipped, as the views may name rows that Reset has not
            // made room for.
            const int bottom = std::min(range.bottom(), static_cast<int>(selected_.size()) - 1);
            for (int row = std::max(0, range.top()); row <= bottom; ++row) {
                selected_[static_cast<std::size_t>(row)] = value;
            }
        }
    };
    // Deselected goes first, so a row named in both ends up selected.
    mark(deselected, 0);
    mark(selected, 1);
}

}  // namespace platform::filelist
