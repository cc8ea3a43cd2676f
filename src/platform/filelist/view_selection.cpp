/*
 * Keeps a toolkit selection model and the list's core in step, in both directions. Program changes
 * wait in the core until PushNow takes them to the views, directly or through one queued call; the
 * views' own signals are noted in the core. While applying_ is set, signals caused by the changes
 * made here are not taken for the user's, and while parked_ is set, SetCurrent leaves the views
 * alone.
 */
#include "platform/filelist/view_selection.h"

namespace platform::filelist {

ViewSelection::ViewSelection(QItemSelectionModel& views, ListCore& core, QObject* parent)
    : QObject(parent), views_(views), core_(core) {
    connect(&views_, &QItemSelectionModel::selectionChanged, this, &ViewSelection::TakeViewsChange);
    connect(&views_, &QItemSelectionModel::currentChanged, this, &ViewSelection::TakeViewsCurrent);
}

void ViewSelection::PushLater() {
    if (!pushQueued_) {
        pushQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the push, so that a change requested during it queues a call of
                // its own.
                pushQueued_ = false;
                PushNow();
            },
            Qt::QueuedConnection);
    }
}

void ViewSelection::PushNow() {
    if (core_.ProgramChangesWait()) {
        Apply(core_.TakeProgramChanges());
    }
}

void ViewSelection::Apply(const RowSelection::Push& push) {
    const QAbstractItemModel* model = views_.model();
    const int lastColumn = model->columnCount() - 1;
    applying_ = true;
    switch (push.kind) {
        case RowSelection::Push::Kind::Nothing:
            break;
        case RowSelection::Push::Kind::DeselectAll:
            views_.clearSelection();
            break;
        case RowSelection::Push::Kind::SelectAll:
        case RowSelection::Push::Kind::Rows: {
            // One range per run of selected rows, handed over in a single call: selecting rows
            // one by one in the toolkit costs time in proportion to what is already selected.
            QItemSelection selection;
            // Both ends are inclusive: selected rows 2, 3, 4 and 7 make the ranges 2 to 4 and 7 to
            // 7.
            for (const auto& [first, last] : core_.SelectedRuns()) {
                selection.append(
                    QItemSelectionRange(model->index(first, 0), model->index(last, lastColumn)));
            }
            views_.select(selection, QItemSelectionModel::ClearAndSelect);
            break;
        }
    }
    if (push.focusMoved) {
        SetCurrent(push.focus);
    }
    applying_ = false;
}

void ViewSelection::SetCurrent(int row) {
    if (!parked_) {
        // Restored rather than cleared, since Apply calls this with the flag already set.
        const bool was = applying_;
        applying_ = true;
        views_.setCurrentIndex(views_.model()->index(row, 0), QItemSelectionModel::NoUpdate);
        applying_ = was;
    }
}

void ViewSelection::SetFocusNow(int row) {
    core_.NoteViewFocus(row);
    SetCurrent(row);
    core_.ViewChanged();
}

void ViewSelection::Park() {
    if (parked_) {
        return;
    }
    PushNow();
    // This comes before parked_ is set: once parked, SetCurrent does nothing and the old current
    // row would stay in the views.
    SetCurrent(-1);
    parked_ = true;
}

void ViewSelection::Unpark() {
    if (!parked_) {
        return;
    }
    // Still parked here, so the push updates the selection without moving the current row; that is
    // set once, below, from the core's focus row.
    PushNow();
    parked_ = false;
    SetCurrent(core_.FocusRow());
}

void ViewSelection::TakeViewsChange(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    if (applying_) {
        return;
    }
    for (const QItemSelectionRange& range : deselected) {
        core_.NoteViewSelection(range.top(), range.bottom(), false);
    }
    for (const QItemSelectionRange& range : selected) {
        core_.NoteViewSelection(range.top(), range.bottom(), true);
    }
    core_.ViewChanged();
}

void ViewSelection::TakeViewsCurrent(const QModelIndex& current) {
    if (applying_ || parked_) {
        return;
    }
    core_.NoteViewFocus(current.row());
    core_.ViewChanged();
}

}  // namespace platform::filelist
