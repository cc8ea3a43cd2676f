// The rows a Windows list reads for its core: a folder read on a thread nobody waits for, waited
// for only while its volume answers; a sort; and the re-lists that follow the watched folder
// when the core wants them, on threads of their own too.
#include <windows.h>

#include <dbt.h>

#include <chrono>

#include "platform/filelist.h"
#include "platform/filelist/win32/file_list_messages_win32.h"
#include "platform/filelist/win32/file_list_win32.h"
#include "platform/filelist/win32/list_rows_win32.h"
#include "platform/filelist/win32/row_order_win32.h"
#include "platform/toolkit.h"
#include "platform/win32/accessibility.h"

namespace platform::filelist::win32 {

// The readings still under way end by themselves; what they post then finds no list.
FileList::~FileList() = default;

void FileList::ShowFolderText(const std::string& text) {
    const FolderText split = core_.Rules().split(text);
    // Re-lists of what was shown before are of no use any more, nor a reading left behind.
    core_.ForgetRelists();
    late_.reset();
    KillTimer(list_, kRelistTimer);
    openPending_ = false;
    // Watched before it is read: whatever changes while it is read is read again afterwards.
    // The folder is opened on the watcher's thread, waited for by the reading.
    watch_ = Watch(split.folder);
    deviceLetGo_ = false;
    auto reading = std::make_shared<FolderReading>();
    reading->number = ++readCount_;
    reading->order = core_.Order();
    StartReading(reading, split.folder, split.pattern, kLateRows);
    busy_ = true;
    // In the toolkit's wait from the start, as the list always waited for a folder, so that
    // what the system sends meanwhile is handled (without, a window the program had just
    // opened lost its activation to the main window under Wine).
    const bool finished =
        WaitWhileAnswered(reading->progress, *reading, std::chrono::milliseconds{0});
    busy_ = false;
    if (finished) {
        const std::lock_guard lock(reading->mutex);
        core_.ShowFolder(split, std::move(reading->rows));
    } else {
        // Shown as a folder that cannot be read until its volume answers.
        late_ = std::move(reading);
        core_.ShowFolder(split, UnreadRows(split.folder));
    }
    StartWantedRelist();
}

void FileList::StartReading(const std::shared_ptr<FolderReading>& reading,
                            const std::string& folder, const std::string& pattern, UINT done) {
    RunDetached([reading, folder, pattern, done, list = list_,
                 watched = watcher_->UntilWatching(watch_)] {
        watched();
        const ComApartment com;
        const auto start = std::chrono::steady_clock::now();
        std::vector<Row> rows = ReadListRows(folder, pattern, reading->order, &reading->progress);
        {
            const std::lock_guard lock(reading->mutex);
            reading->rows = std::move(rows);
            reading->cost = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            reading->finished = true;
        }
        reading->done.notify_all();
        PostMessageW(list, done, static_cast<WPARAM>(reading->number), 0);
    });
}

void FileList::TakeLateRows(std::uint64_t number) {
    if (!late_ || late_->number != number) {
        return;  // shown in time, or left for another folder
    }
    const std::shared_ptr<FolderReading> reading = std::move(late_);
    std::vector<Row> rows;
    {
        const std::lock_guard lock(reading->mutex);
        rows = std::move(reading->rows);
    }
    // The user may have sorted the ".." row meanwhile.
    const SortOrder order = core_.Order();
    if (order.column != reading->order.column || order.descending != reading->order.descending) {
        busy_ = true;
        RunWithUiAlive([&] {
            const ComApartment com;
            rows = Reordered(rows, SortedIndices(rows, order));
        });
        busy_ = false;
    }
    const FolderText shown = core_.Shown();
    core_.ShowFolder(shown, std::move(rows));
    core_.Post(ControlEventType::Change);
    StartWantedRelist();
}

void FileList::RowsChanging(RowsChange) {
    // Drawn once, with the new rows.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetSelectionMark(list_, -1);
}

void FileList::RowsChanged(RowsChange change) {
    const bool keepScroll = change != RowsChange::NewFolder;
    controlFocus_ = -1;
    ListView_SetItemCountEx(list_, RowCount(), keepScroll ? LVSICF_NOSCROLL : 0);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    if (!keepScroll && RowCount() > 0) {
        ListView_EnsureVisible(list_, 0, FALSE);
    }
    InvalidateRect(list_, nullptr, FALSE);
    FollowMarks();
    // The rows kept, at once, in one step when every row is selected.
    ApplyProgramChanges();
}

void FileList::MarksChanged() {
    FollowMarks();
    InvalidateRect(list_, nullptr, FALSE);
}

void FileList::FollowMarks() {
    if (core_.HasMarks() && !rowReader_) {
        rowReader_.Attach(new RowReader(core_));
        platform::win32::SetAccessibleItemDescriptions(list_, rowReader_.Get());
    } else if (!core_.HasMarks() && rowReader_) {
        platform::win32::SetAccessibleItemDescriptions(list_, nullptr);
        rowReader_->Detach();
        rowReader_.Reset();
    }
}

void FileList::SortByColumn(int column) {
    if (column < kColumnName || column > kColumnModified) {
        return;
    }
    const SortOrder order = core_.OrderForColumn(column);
    // A re-list under way reads in the old order: it is read again once the sort is done.
    core_.LeaveRelist();
    std::vector<std::uint32_t> indices;
    busy_ = true;
    // The rows are only read there, so the list keeps drawing them meanwhile.
    RunWithUiAlive([&] {
        const ComApartment com;
        indices = SortedIndices(core_.AllRows(), order);
    });
    busy_ = false;
    core_.ApplyOrder(order, indices);
    ShowSortArrows();
    StartWantedRelist();
}

void FileList::WatchReported(std::uint64_t watch, bool letGo) {
    // A report about a folder shown before.
    if (watch != watch_) {
        return;
    }
    // The program removed or moved the folder, or something in it, and the operation is over
    // by now: this message waited for it.
    if (letGo && !deviceLetGo_) {
        WatchAgain();
        return;
    }
    if (!letGo) {
        WatchedFolderChanged();
    }
}

void FileList::WatchAgain() {
    watch_ = Watch(core_.Folder());
    WatchedFolderChanged();
}

LRESULT FileList::DeviceChanged(WPARAM event, LPARAM data) {
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (header == nullptr || header->dbch_devicetype != DBT_DEVTYP_HANDLE) {
        return TRUE;
    }
    const HANDLE handle = reinterpret_cast<const DEV_BROADCAST_HANDLE*>(data)->dbch_handle;
    switch (event) {
        case DBT_DEVICEQUERYREMOVE:
            // The volume may go once nothing holds it.
            if (watcher_->LetGoOfVolumeOf(handle)) {
                deviceLetGo_ = true;
            }
            break;
        case DBT_DEVICEQUERYREMOVEFAILED:
        case DBT_DEVICEREMOVEPENDING:
        case DBT_DEVICEREMOVECOMPLETE:
            if (deviceLetGo_) {
                deviceLetGo_ = false;
                WatchAgain();
            } else if (event != DBT_DEVICEQUERYREMOVEFAILED) {
                // Pulled out without asking: the let-go's report watches again, which fails,
                // and re-reads what is left.
                watcher_->LetGoOfVolumeOf(handle);
            }
            break;
        default:
            break;
    }
    return TRUE;
}

std::uint64_t FileList::Watch(const std::string& folder) {
    if (watcher_->Opening()) {
        // Left to end by itself; it reports nothing more.
        watcher_ = MakeWatcher();
    }
    return watcher_->Watch(folder);
}

std::unique_ptr<FolderWatcher> FileList::MakeWatcher() const {
    return std::make_unique<FolderWatcher>(
        [list = list_](std::uint64_t watch, FolderWatcher::Report report) {
            PostMessageW(list, kWatchedFolderChanged, static_cast<WPARAM>(watch),
                         report == FolderWatcher::Report::LetGo ? 1 : 0);
        },
        list_);
}

void FileList::WatchedFolderChanged() {
    core_.FolderChanged();
    StartWantedRelist();
}

void FileList::StartWantedRelist() {
    const RelistPacer::Decision next = core_.NextRelist(busy_ || late_ != nullptr);
    if (next.start) {
        KillTimer(list_, kRelistTimer);
        StartRelist(core_.StartRelist());
    } else if (next.askAgainMs > 0) {
        SetTimer(list_, kRelistTimer, static_cast<UINT>(next.askAgainMs), nullptr);
    }
}

void FileList::StartRelist(std::uint64_t ticket) {
    auto reading = std::make_shared<FolderReading>();
    reading->number = ticket;
    reading->order = core_.Order();
    // A folder watched again is read once the watch is in place, so that no change falls
    // between the two.
    StartReading(reading, core_.Folder(), core_.Pattern(), kRelistDone);
    relists_.push_back(std::move(reading));
}

void FileList::RelistDone(std::uint64_t ticket) {
    const auto found = std::find_if(relists_.begin(), relists_.end(),
                                    [&](const auto& job) { return job->number == ticket; });
    if (found == relists_.end()) {
        return;
    }
    const std::shared_ptr<FolderReading> job = std::move(*found);
    relists_.erase(found);
    std::vector<Row> rows;
    std::chrono::milliseconds cost{0};
    {
        const std::lock_guard lock(job->mutex);
        rows = std::move(job->rows);
        cost = job->cost;
    }
    core_.TakeRelist(ticket, std::move(rows), cost);
    StartWantedRelist();
}

}  // namespace platform::filelist::win32
