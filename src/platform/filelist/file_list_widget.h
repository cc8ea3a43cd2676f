// One file list: a framed container of two views over one model and one selection, the folder
// it shows and watches, and the reports it queues for the program.
#pragma once

#include <QFrame>
#include <QItemSelectionModel>
#include <QTimer>
#include <array>
#include <memory>

#include "platform/events.h"
#include "platform/filelist/file_model.h"
#include "platform/filelist/folder_read.h"
#include "platform/filelist/folder_text.h"
#include "platform/filelist/folder_watcher.h"
#include "platform/filelist/relist_job.h"
#include "platform/filelist/row_selection.h"
#include "platform/filelist/views.h"

class QStackedLayout;

namespace platform::filelist {

class FileListWidget : public QFrame, private ViewEvents {
    Q_OBJECT

public:
    FileListWidget(int id, unsigned flags);
    ~FileListWidget() override;

    // Shows the folder text's folder (with its pattern) or, for "", the drive list; returns
    // with its rows in place. A large folder is read on workers, the windows still repainting
    // meanwhile. A folder whose volume stops answering is shown at once as one that cannot be
    // read (the ".." row alone), and with its rows when they come, reported as a change.
    void ShowFolderText(const std::string& text);
    const std::string& Folder() const { return folder_; }
    const FileModel& Model() const { return model_; }
    int RowCount() const { return model_.rowCount(); }
    const Row* RowAt(int row) const { return model_.RowAt(row); }
    // The views' selection, brought up to date with what the program selected.
    QItemSelectionModel& Selection() {
        rows_.PushNow();
        return *selection_;
    }

    int RowState(int row) const;
    // The focus row as the program or the user set it last, -1 for none; the views show it as
    // their current row only while one of them has the keyboard focus.
    int FocusRow() const override { return rows_.Current(); }
    void SetRowSelected(int row, bool selected);
    int FirstSelectedRow() const;

    void SetViewMode(int mode);
    int ViewMode() const { return mode_; }
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    bool HasGridLines() const;
    // A click on the column's header: a new column sorts ascending, the same one flips.
    void SortByColumn(int column);
    void EnableDrop();

    // The view that is shown now.
    QAbstractItemView* CurrentView() const;
    IconsView* Icons() const { return icons_; }
    DetailsView* Details() const { return details_; }

    // Gives the views the accessible name the program set on the list.
    void ForwardAccessibleName();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What a re-list keeps: the selected rows and the focus row, found again among the new
    // rows, and the scroll position.
    struct ViewState {
        std::vector<int> selected;
        int current = -1;
        int scrollX = 0;
        int scrollY = 0;
    };

    void Activated(const QModelIndex& index) override;
    void RightPressed(const QModelIndex& index) override;
    void LeftClicked() override;
    void RightClicked() override;
    void RightDoubleClicked() override;
    void DragStarted() override;
    bool AcceptsDrop(const QMimeData* data) const override;
    void Dropped(const QMimeData* data) override;
    void SetQuiet(bool quiet) override { quiet_ = quiet; }

    void Post(ControlEventType type);
    void ReportChange();
    // Only the view that is shown holds the model: a hidden one lays nothing out.
    void ShowView(QAbstractItemView* view);
    void ShowRows(std::vector<Row> rows);
    // The rows of a reading that was left to come late, if it is still the one wanted.
    void TakeLateRows(unsigned id);
    // No reading under way is wanted any more.
    void LeaveReading();
    void ApplyColumnSettings();

    // Re-reading the folder after it changed on disk (file_list_relist.cpp). While a re-list
    // runs, the model's rows stay as they are: its worker compares the new rows with them.
    void Relist();
    void StartWantedRelist();
    void StartRelist();
    void FinishRelist(unsigned id);
    // Ends the re-list under way; whether one is still wanted afterwards.
    void StopRelist(bool stillWanted);
    ViewState CaptureState(const std::vector<int>& rowNow) const;
    void RestoreState(const ViewState& state);

    int id_;
    std::string folder_;
    std::string pattern_ = "*";
    FileModel model_;
    QItemSelectionModel* selection_;
    RowSelection rows_;
    IconsView* icons_;
    DetailsView* details_;
    QStackedLayout* stack_;
    FolderWatcher watcher_;
    // The reading of the folder shown, while its rows are still to come.
    std::shared_ptr<FolderRead> late_;
    unsigned readCount_ = 0;
    std::shared_ptr<RelistJob> relist_;
    unsigned relistCount_ = 0;
    // The folder changed since it was last read.
    bool relistWanted_ = false;
    // Re-lists are spaced by what the last one cost, so a folder that keeps changing is read
    // at a bounded rate.
    QTimer relistGap_;
    // A listing or a sort is under way on workers; the rows are not to change meanwhile.
    bool busy_ = false;
    int mode_ = -1;
    bool dropEnabled_ = false;
    // Changes made by the list itself (a new folder, a re-list) are not the user's.
    bool quiet_ = false;
    std::array<int, 4> columnWidths_{150, 80, 80, 80};
};

// The list registered as control `id`, nullptr when `id` is no file list.
FileListWidget* FileListOf(int id);

}  // namespace platform::filelist
