// One file list on Linux: a framed container of two views over one model of the list's core,
// the folder it reads and watches for the core, and the reports it queues for the program.
#pragma once

#include <QFrame>
#include <QItemSelectionModel>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "platform/events.h"
#include "platform/filelist/core/columns.h"
#include "platform/filelist/core/list_core.h"
#include "platform/filelist/file_model.h"
#include "platform/filelist/folder_read.h"
#include "platform/filelist/folder_watcher.h"
#include "platform/filelist/relist_job.h"
#include "platform/filelist/view_selection.h"
#include "platform/filelist/views.h"

class QStackedLayout;

namespace platform::filelist {

class FileListWidget : public QFrame, private ViewEvents, private ListCoreView {
    Q_OBJECT

public:
    FileListWidget(int id, unsigned flags);
    ~FileListWidget() override;

    // Shows the folder text's folder (with its pattern) or, for "", the drive list; returns
    // with its rows in place. A large folder is read on workers, the windows still repainting
    // meanwhile. A folder whose volume stops answering is shown at once as one that cannot be
    // read (the ".." row alone), and with its rows when they come, reported as a change.
    void ShowFolderText(const std::string& text);
    ListCore& Core() { return core_; }
    const ListCore& Core() const { return core_; }
    const std::string& Folder() const { return core_.Folder(); }
    const FileModel& Model() const { return model_; }
    int RowCount() const { return core_.RowCount(); }
    const Row* RowAt(int row) const { return core_.RowAt(row); }
    // The views' selection, brought up to date with what the program selected.
    QItemSelectionModel& Selection() {
        rows_.PushNow();
        return *selection_;
    }

    int RowState(int row) const { return core_.RowState(row); }
    // The focus row as the program or the user set it last, -1 for none; the views show it as
    // their current row only while one of them has the keyboard focus.
    int FocusRow() const override { return core_.FocusRow(); }
    void SetRowSelected(int row, bool selected) { core_.SetRowSelected(row, selected); }
    int FirstSelectedRow() const { return core_.FirstSelectedRow(); }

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
    void Activated(const QModelIndex& index) override;
    void RightPressed(const QModelIndex& index) override;
    void LeftClicked() override;
    void RightClicked() override;
    void RightDoubleClicked() override;
    void DragStarted() override;
    bool AcceptsDrop(const QMimeData* data) const override;
    void Dropped(const QMimeData* data) override;
    void ParentActivated() override { core_.ActivateParent(); }
    bool FocusOnFolder() const override { return core_.FocusOnFolder(); }
    void SetQuiet(bool quiet) override;

    void RowsChanging(RowsChange change) override;
    void RowsChanged(RowsChange change) override;
    void ProgramChangesWaiting() override { rows_.PushLater(); }
    void MarksChanged() override { model_.MarksChanged(); }
    void OpenFolderText(const std::string& text) override { ShowFolderText(text); }
    void Report(Event report) override;

    // Only the view that is shown holds the model: a hidden one lays nothing out.
    void ShowView(QAbstractItemView* view);
    // The rows of a reading that was left to come late, if it is still the one wanted.
    void TakeLateRows(unsigned id);
    // No reading under way is wanted any more.
    void LeaveReading();
    void ApplyColumnSettings();

    // Re-reading the folder after it changed on disk (file_list_relist.cpp), when the core says
    // so. While a re-list runs, the core's rows stay as they are: its worker compares the new
    // rows with them.
    void Relist();
    void StartWantedRelist();
    void StartRelist(std::uint64_t ticket);
    void FinishRelist(std::uint64_t ticket);
    // Ends the re-list under way; whether one is still wanted afterwards.
    void StopRelist(bool stillWanted);

    ListCore core_;
    FileModel model_;
    QItemSelectionModel* selection_;
    ViewSelection rows_;
    IconsView* icons_;
    DetailsView* details_;
    QStackedLayout* stack_;
    FolderWatcher watcher_;
    // The reading of the folder shown, while its rows are still to come.
    std::shared_ptr<FolderRead> late_;
    unsigned readCount_ = 0;
    std::shared_ptr<RelistJob> relist_;
    // Asks the core again when a re-list may start.
    QTimer relistGap_;
    // A listing or a sort is under way on workers; the rows are not to change meanwhile.
    bool busy_ = false;
    int mode_ = -1;
    bool dropEnabled_ = false;
    // Changes the views make on their own, and the header's while the list sets it up.
    std::optional<ListCore::Quiet> viewsQuiet_;
    bool settingColumns_ = false;
    // Scrolled there before the rows changed.
    QPoint scroll_;
    std::array<int, kColumnCount> columnWidths_ = kColumnStartWidths;
};

// The list registered as control `id`, nullptr when `id` is no file list.
FileListWidget* FileListOf(int id);

}  // namespace platform::filelist
