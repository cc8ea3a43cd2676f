// The rows a Windows list reads for its core: a folder read on a worker while the windows
// repaint, a sort, and the re-lists that follow the watched folder when the core wants them.
#include <windows.h>

#include <dbt.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/filelist.h"
#include "platform/filelist/win32/file_list_messages_win32.h"
#include "platform/filelist/win32/file_list_win32.h"
#include "platform/filelist/win32/list_rows_win32.h"
#include "platform/filelist/win32/row_order_win32.h"
#include "platform/toolkit.h"
#include "platform/win32/accessibility.h"

namespace platform::filelist::win32 {

FileList::~FileList() {
    for (const auto& job : relists_) {
        job->worker.join();
    }
}

void FileList::ShowFolderText(const std::string& text) {
    const FolderText split = core_.Rules().split(text);
    // Re-lists of what was shown before are of no use any more.
    core_.ForgetRelists();
    KillTimer(list_, kRelistTimer);
    openPending_ = false;
    // Watched before it is read: whatever changes while it is read is read again afterwards.
    // The folder is opened on the watcher's thread, waited for here by the reading worker.
    watch_ = watcher_.Watch(split.folder);
    deviceLetGo_ = false;
    std::vector<Row> rows;
    busy_ = true;
    RunWithUiAlive([&, order = core_.Order(), watch = watch_] {
        watcher_.WaitUntilWatching(watch);
        const ComApartment com;
        rows = ReadListRows(split.folder, split.pattern, order);
    });
    busy_ = false;
    core_.ShowFolder(split, std::move(rows));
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
    watch_ = watcher_.Watch(core_.Folder());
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
            if (watcher_.LetGoOfVolumeOf(handle)) {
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
                watcher_.LetGoOfVolumeOf(handle);
            }
            break;
        default:
            break;
    }
    return TRUE;
}

void FileList::WatchedFolderChanged() {
    core_.FolderChanged();
    StartWantedRelist();
}

void FileList::StartWantedRelist() {
    const RelistPacer::Decision next = core_.NextRelist(busy_);
    if (next.start) {
        KillTimer(list_, kRelistTimer);
        StartRelist(core_.StartRelist());
    } else if (next.askAgainMs > 0) {
        SetTimer(list_, kRelistTimer, static_cast<UINT>(next.askAgainMs), nullptr);
    }
}

void FileList::StartRelist(std::uint64_t ticket) {
    auto job = std::make_unique<RelistJob>();
    job->ticket = ticket;
    RelistJob* running = job.get();
    running->worker =
        std::thread([running, list = list_, folder = core_.Folder(), pattern = core_.Pattern(),
                     order = core_.Order(), watcher = &watcher_, watch = watch_] {
            // A folder watched again is read once the watch is in place, so that no change
            // falls between the two.
            watcher->WaitUntilWatching(watch);
            const ComApartment com;
            const auto start = std::chrono::steady_clock::now();
            running->rows = ReadListRows(folder, pattern, order);
            running->cost = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            PostMessageW(list, kRelistDone, static_cast<WPARAM>(running->ticket), 0);
        });
    relists_.push_back(std::move(job));
}

void FileList::RelistDone(std::uint64_t ticket) {
    const auto found = std::find_if(relists_.begin(), relists_.end(),
                                    [&](const auto& job) { return job->ticket == ticket; });
    if (found == relists_.end()) {
        return;
    }
    std::unique_ptr<RelistJob> job = std::move(*found);
    relists_.erase(found);
    job->worker.join();
    core_.TakeRelist(ticket, std::move(job->rows), job->cost);
    StartWantedRelist();
}

}  // namespace platform::filelist::win32
