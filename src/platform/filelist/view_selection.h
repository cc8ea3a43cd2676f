// Keeps the views' selection model (what they draw and the user changes) in step with the
// core's selection and focus row, which the program reads: the user's changes go to the core as
// they happen, the program's reach the views in one step once its call is over. The views' current
// row is the focus row only while one of them has the keyboard focus: a screen reader reports
// a current row as focused whatever has the focus, so meanwhile the views hold none.
#pragma once

#include <QItemSelectionModel>
#include <QObject>

#include "platform/filelist/core/list_core.h"

namespace platform::filelist {

class ViewSelection : public QObject {
    Q_OBJECT

public:
    ViewSelection(QItemSelectionModel& views, ListCore& core, QObject* parent = nullptr);

    // The program's changes, once its current call is over; or now.
    void PushLater();
    void PushNow();
    // The user's own change of the focus row (a right press on a row), at once.
    void SetFocusNow(int row);

    // No view of the list has the keyboard focus any more, or one has it again. A list starts
    // without.
    void Park();
    void Unpark();

private:
    void Apply(const RowSelection::Push& push);
    void SetCurrent(int row);
    void TakeViewsChange(const QItemSelection& selected, const QItemSelection& deselected);
    void TakeViewsCurrent(const QModelIndex& current);

    QItemSelectionModel& views_;
    ListCore& core_;
    bool pushQueued_ = false;
    // The views' selection is being brought up to date: its signals are no user action.
    bool applying_ = false;
    bool parked_ = true;
};

}  // namespace platform::filelist
