// Re-reading the shown folder after it changed on disk, keeping what the user was looking at.
// The folder is read and compared with the rows shown on a worker; the user-interface thread
// only swaps the rows in.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "platform/filelist.h"
#include "platform/filelist/file_list_widget.h"
#include "platform/filelist/folder_reader.h"
#include "platform/filelist/post_back.h"
#include "platform/filelist/relist_job.h"
#include "platform/qt/text.h"

namespace platform::filelist {

void FileListWidget::Relist() {
    relistWanted_ = true;
    StartWantedRelist();
}

void FileListWidget::StartWantedRelist() {
    // A reading still to come gives the rows of the folder as it is then.
    if (!relistWanted_ || busy_ || relist_ || late_ || relistGap_.isActive()) {
        return;
    }
    relistWanted_ = false;
    StartRelist();
}

void FileListWidget::StartRelist() {
    auto job = std::make_shared<RelistJob>();
    job->read = std::make_shared<FolderRead>();
    FolderRead& read = *job->read;
    read.id = ++relistCount_;
    read.folder = folder_;
    read.pattern = NamePattern(pattern_);
    read.order = model_.Order();
    // The rows shown are read by the worker and left alone here until it has compared them.
    const std::vector<Row>* shown = &model_.Rows();
    auto cost = std::make_shared<QElapsedTimer>();
    cost->start();
    StartFolderRead(job->read, [job, shown, cost, list = QPointer<FileListWidget>(this)] {
        std::unique_lock lock(job->mutex);
        if (job->left) {
            return;
        }
        job->comparing = true;
        lock.unlock();
        RowChanges changes = CompareRows(*shown, job->read->rows);
        lock.lock();
        job->changes = std::move(changes);
        job->costMs = cost->elapsed();
        job->comparing = false;
        job->compared.notify_all();
        lock.unlock();
        PostBack(list, [id = job->read->id](FileListWidget& shown) { shown.FinishRelist(id); });
    });
    relist_ = std::move(job);
}

void FileListWidget::StopRelist(bool stillWanted) {
    if (relist_) {
        relist_->read->stop.store(true);
        std::unique_lock lock(relist_->mutex);
        relist_->left = true;
        relist_->compared.wait(lock, [&] { return !relist_->comparing; });
        lock.unlock();
        relist_.reset();
        relistWanted_ = relistWanted_ || stillWanted;
    }
    if (!stillWanted) {
        relistWanted_ = false;
        relistGap_.stop();
    }
}

void FileListWidget::FinishRelist(unsigned id) {
    if (!relist_ || relist_->read->id != id) {
        return;  // stopped before it reported
    }
    const std::shared_ptr<RelistJob> job = std::move(relist_);
    const std::lock_guard lock(job->mutex);
    relistGap_.start(static_cast<int>(std::min<qint64>(job->costMs, FolderWatcher::kMaxDelayMs)));
    if (job->read->stop.load() || job->changes.same) {
        return;
    }
    const ViewState state = CaptureState(job->changes.rowNow);
    ShowRows(std::move(job->read->rows));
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
