// Re-reading the shown folder after it changed on disk, when the list's core says so. The
// folder is read and compared with the core's rows on a worker; the user-interface thread only
// hands the result to the core, which swaps the rows in.
#include <QElapsedTimer>
#include <QPointer>

#include "platform/filelist/file_list_widget.h"
#include "platform/filelist/post_back.h"
#include "platform/filelist/relist_job.h"

namespace platform::filelist {

void FileListWidget::Relist() {
    core_.FolderChanged();
    StartWantedRelist();
}

void FileListWidget::StartWantedRelist() {
    // A reading still to come gives the rows of the folder as it is then.
    const RelistPacer::Decision next = core_.NextRelist(busy_ || late_ != nullptr);
    if (next.start) {
        relistGap_.stop();
        StartRelist(core_.StartRelist());
    } else if (next.askAgainMs > 0 && !relistGap_.isActive()) {
        relistGap_.start(next.askAgainMs);
    }
}

void FileListWidget::StartRelist(std::uint64_t ticket) {
    auto job = std::make_shared<RelistJob>();
    job->ticket = ticket;
    job->read = std::make_shared<FolderRead>();
    FolderRead& read = *job->read;
    read.folder = core_.Folder();
    read.pattern = NamePattern(core_.Pattern());
    read.order = core_.Order();
    // The rows shown are read by the worker and left alone here until it has compared them.
    const std::vector<Row>* shown = &core_.AllRows();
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
        job->cost = std::chrono::milliseconds(cost->elapsed());
        job->comparing = false;
        job->compared.notify_all();
        lock.unlock();
        PostBack(list,
                 [ticket = job->ticket](FileListWidget& shown) { shown.FinishRelist(ticket); });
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
    }
    if (stillWanted) {
        core_.LeaveRelist();
    } else {
        core_.ForgetRelists();
        relistGap_.stop();
    }
}

void FileListWidget::FinishRelist(std::uint64_t ticket) {
    if (!relist_ || relist_->ticket != ticket) {
        return;  // stopped before it reported
    }
    const std::shared_ptr<RelistJob> job = std::move(relist_);
    {
        const std::lock_guard lock(job->mutex);
        core_.TakeRelist(ticket, std::move(job->read->rows), job->changes, job->cost);
    }
    StartWantedRelist();
}

}  // namespace platform::filelist
