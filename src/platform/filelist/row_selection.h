// The selected rows and the focus row of a list, kept by row so that reading a row's state or
// selecting every row one by one stays cheap however many rows are selected. The toolkit's
// selection (what the views draw and the user changes) is brought up to date in one step; its
// current row is the focus row only while a view has the keyboard focus.
#pragma once

#include <QItemSelectionModel>
#include <QObject>
#include <vector>

namespace platform::filelist {

class RowSelection : public QObject {
    Q_OBJECT

public:
    explicit RowSelection(QItemSelectionModel& views, QObject* parent = nullptr);

    // After the rows were replaced: nothing selected, no focus row.
    void Reset(int rows);
    bool IsSelected(int row) const;
    int First() const;
    std::vector<int> SelectedRows() const;
    int Current() const;

    // Changes taken over by the views once the program's current call is over.
    void Set(int row, bool selected);
    void SetCurrent(int row);
    // Takes effect at once, for the user's own change (a right press on a row).
    void SetCurrentNow(int row);
    // Takes effect at once, for the list's own changes.
    void Replace(const std::vector<int>& rows, int current);
    void PushNow();
    // After the views' selection moved with its rows (a sort).
    void PullFromViews();
    // The views' selection is being brought up to date: its signals are no user action.
    bool Pushing() const { return pushing_; }

    // While no view of the list has the keyboard focus, the views hold no current row, which a
    // screen reader would report as focused; the focus row waits here, following the rows as
    // they are sorted, until a view has the focus again. A list starts that way.
    void ParkCurrent();
    void UnparkCurrent();

private:
    void SchedulePush();
    void TakeViewsChange(const QItemSelection& selected, const QItemSelection& deselected);

    static constexpr int kCurrentUnchanged = -2;
    QItemSelectionModel& views_;
    std::vector<char> selected_;
    int pendingCurrent_ = kCurrentUnchanged;
    bool pending_ = false;
    bool pushing_ = false;
    bool parked_ = true;
    QPersistentModelIndex parkedCurrent_;
};

}  // namespace platform::filelist
