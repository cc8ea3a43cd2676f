// Re-reading the shown folder after it changed on disk, keeping what the user was looking at.
// The folder is read and compared with the rows shown on a worker; the user-interface thread
// only swaps the rows in.
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>

#include "platform/filelist.h"
#include "platform/filelist/file_list_widget.h"
#include "platform/filelist/folder_reader.h"
#include "platform/filelist/relist_job.h"
#include "platform/qt/text.h"

namespace platform::filelist {

void FileListWidget::Relist() {
    relistWanted_ = true;
    StartWantedRelist();
}

void FileListWidget::StartWantedRelist() {
    if (!relistWanted_ || busy_ || relist_ || relistGap_.isActive()) {
        return;
    }
    relistWanted_ = false;
    StartRelist();
}

void FileListWidget::StartRelist() {
    auto job = std::make_unique<RelistJob>();
    job->id = ++relistCount_;
    RelistJob* work = job.get();
    // The rows shown are read by the worker and left alone here until it has reported.
    const std::vector<Row>* shown = &model_.Rows();
    work->worker = std::thread([this, work, shown, folder = folder_,
                                pattern = NamePattern(pattern_), order = model_.Order()] {
        QElapsedTimer cost;
        cost.start();
        work->rows =
            folder.empty() ? DriveRows(order) : ReadFolderRows(folder, pattern, order, work->stop);
        if (work->rows) {
            work->changes = CompareRows(*shown, *work->rows);
        }
        work->costMs = cost.elapsed();
        // The list outlives its worker: it joins it before it goes.
        QMetaObject::invokeMethod(
            this, [this, id = work->id] { FinishRelist(id); }, Qt::QueuedConnection);
    });
    relist_ = std::move(job);
}

void FileListWidget::StopRelist(bool stillWanted) {
    if (relist_) {
        relist_->stop.store(true);
        relist_->worker.join();
        relist_.reset();
        relistWanted_ = relistWanted_ || stillWanted;
    }
    if (!stillWanted) {
        relistWanted_ = false;
        relistGap_.stop();
    }
}

void FileListWidget::FinishRelist(unsigned id) {
    if (!relist_ || relist_->id != id) {
        return;  // stopped before it reported
    }
    relist_->worker.join();
    const std::unique_ptr<RelistJob> job = std::move(relist_);
    relistGap_.start(static_cast<int>(std::min<qint64>(job->costMs, FolderWatcher::kMaxDelayMs)));
    if (!job->rows || job->changes.same) {
        return;
    }
    const ViewState state = CaptureState(job->changes.rowNow);
    ShowRows(std::move(*job->rows));
    quiet_ = true;
    RestoreState(state);
    quiet_ = false;
    Post(ControlEventType::FolderRefreshed);
}

FileListWidget::ViewState FileListWidget::CaptureState(const std::vector<int>& rowNow) const {
    ViewState state;
    auto now = [&](int row) {
        return row >= 0 && row < static_cast<int>(rowNow.size())
                   ? rowNow[static_cast<std::size_t>(row)]
                   : -1;
    };
    for (int row : rows_.SelectedRows()) {
        if (const int moved = now(row); moved >= 0) {
            state.selected.push_back(moved);
        }
    }
    state.current = now(rows_.Current());
    const QAbstractItemView* view = CurrentView();
    state.scrollX = view->horizontalScrollBar()->value();
    state.scrollY = view->verticalScrollBar()->value();
    return state;
}

void FileListWidget::RestoreState(const ViewState& state) {
    rows_.Replace(state.selected, state.current);
    // The scroll range is only known once the new rows are laid out.
    if (mode_ == kViewDetails) {
        details_->LayOutNow();
    } else {
        icons_->LayOutNow();
    }
    CurrentView()->horizontalScrollBar()->setValue(state.scrollX);
    CurrentView()->verticalScrollBar()->setValue(state.scrollY);
}

}  // namespace platform::filelist
