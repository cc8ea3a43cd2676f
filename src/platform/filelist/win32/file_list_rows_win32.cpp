// The rows a Windows list shows: a folder read on a worker while the windows repaint, a sort,
// and the re-lists that follow the watched folder, each keeping what the user had selected.
#include <windows.h>

#include <dbt.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "platform/filelist.h"
#include "platform/filelist/folder_text.h"
#include "platform/filelist/win32/file_list_messages_win32.h"
#include "platform/filelist/win32/file_list_win32.h"
#include "platform/filelist/win32/folder_text_win32.h"
#include "platform/filelist/win32/list_rows_win32.h"
#include "platform/filelist/win32/row_order_win32.h"
#include "platform/toolkit.h"

namespace platform::filelist::win32 {

namespace {

// Freeing this many rows takes the user-interface thread long enough to be seen.
constexpr std::size_t kRowsFreedAside = 20000;

void Discard(std::vector<Row> rows) {
    if (rows.size() >= kRowsFreedAside) {
        std::thread([gone = std::move(rows)] {}).detach();
    }
}

bool SameRows(const std::vector<Row>& a, const std::vector<Row>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Row& x, const Row& y) {
        return x.kind == y.kind && x.size == y.size && x.modified == y.modified && x.name == y.name;
    });
}

}  // namespace

FileList::~FileList() {
    for (const auto& job : relists_) {
        job->worker.join();
    }
}

void FileList::ShowFolderText(const std::string& text) {
    const FolderText split = SplitWindowsFolderText(text);
    // Re-lists of what was shown before are of no use any more.
    ++relistGeneration_;
    relistWanted_ = false;
    openPending_ = false;
    // Watched before it is read: whatever changes while it is read is read again afterwards.
    // The folder is opened on the watcher's thread, waited for here by the reading worker.
    watch_ = watcher_.Watch(split.folder);
    deviceLetGo_ = false;
    std::vector<Row> rows;
    RunWithUiAlive([&, order = order_, watch = watch_] {
        watcher_.WaitUntilWatching(watch);
        const ComApartment com;
        rows = ReadListRows(split.folder, split.pattern, order);
    });
    folder_ = split.folder;
    pattern_ = split.pattern;
    ShowRows(std::move(rows), false);
}

void FileList::ShowRows(std::vector<Row> rows, bool keepScroll) {
    focusPending_ = false;
    quiet_ = true;
    // Drawn once, with the new rows.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetSelectionMark(list_, -1);
    rows_.swap(rows);
    selection_.Reset(rows_.size());
    controlFocus_ = -1;
    ListView_SetItemCountEx(list_, RowCount(), keepScroll ? LVSICF_NOSCROLL : 0);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    if (!keepScroll && !rows_.empty()) {
        ListView_EnsureVisible(list_, 0, FALSE);
    }
    InvalidateRect(list_, nullptr, FALSE);
    quiet_ = false;
    Discard(std::move(rows));
}

FileList::ViewState FileList::CaptureState() const {
    ViewState state;
    for (int row : selection_.SelectedRows()) {
        state.selected.push_back(rows_[static_cast<std::size_t>(row)].name);
    }
    if (const Row* focused = RowAt(FocusedRow())) {
        state.focused = focused->name;
    }
    return state;
}

void FileList::RestoreState(const ViewState& state) {
    std::unordered_map<std::string, int> rowOfName;
    rowOfName.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rowOfName.emplace(rows_[i].name, static_cast<int>(i));
    }
    for (const std::string& name : state.selected) {
        if (const auto found = rowOfName.find(name); found != rowOfName.end()) {
            selection_.Set(found->second, true);
        }
    }
    if (const auto found = rowOfName.find(state.focused); found != rowOfName.end()) {
        focusPending_ = true;
        pendingFocus_ = found->second;
    }
    // At once, in one step when every row is selected.
    ApplyProgramChanges();
}

void FileList::SortByColumn(int column) {
    if (column < kColumnName || column > kColumnModified) {
        return;
    }
    SortOrder order = order_;
    order.descending = order.column == column ? !order.descending : false;
    order.column = column;
    // A re-list under way reads in the old order: it is read again once the sort is done.
    if (Relisting()) {
        relistWanted_ = true;
    }
    ++relistGeneration_;
    const ViewState state = CaptureState();
    std::vector<std::uint32_t> indices;
    // The rows are only read there, so the list keeps drawing them meanwhile.
    RunWithUiAlive([&] {
        const ComApartment com;
        indices = SortedIndices(rows_, order);
    });
    order_ = order;
    ShowRows(Reordered(rows_, indices), true);
    RestoreState(state);
    ShowSortArrows();
    if (relistWanted_) {
        relistWanted_ = false;
        StartRelist();
    }
}

bool FileList::Relisting() const {
    return std::any_of(relists_.begin(), relists_.end(),
                       [&](const auto& job) { return job->generation == relistGeneration_; });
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
    watch_ = watcher_.Watch(folder_);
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
    if (Relisting()) {
        relistWanted_ = true;
        return;
    }
    StartRelist();
}

void FileList::StartRelist() {
    auto job = std::make_unique<RelistJob>();
    job->generation = relistGeneration_;
    RelistJob* running = job.get();
    running->worker = std::thread([running, list = list_, folder = folder_, pattern = pattern_,
                                   order = order_, watcher = &watcher_, watch = watch_] {
        // A folder watched again is read once the watch is in place, so that no change
        // falls between the two.
        watcher->WaitUntilWatching(watch);
        const ComApartment com;
        const auto start = std::chrono::steady_clock::now();
        running->rows = ReadListRows(folder, pattern, order);
        running->costMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        PostMessageW(list, kRelistDone, static_cast<WPARAM>(running->generation), 0);
    });
    relists_.push_back(std::move(job));
}

void FileList::RelistDone(std::uint64_t generation) {
    const auto found = std::find_if(relists_.begin(), relists_.end(),
                                    [&](const auto& job) { return job->generation == generation; });
    if (found == relists_.end()) {
        return;
    }
    std::unique_ptr<RelistJob> job = std::move(*found);
    relists_.erase(found);
    job->worker.join();
    if (generation == relistGeneration_) {
        watcher_.SetRelistCost(job->costMs);
        if (!SameRows(job->rows, rows_)) {
            const ViewState state = CaptureState();
            ShowRows(std::move(job->rows), true);
            RestoreState(state);
            Post(ControlEventType::FolderRefreshed);
        }
    }
    if (relistWanted_ && !Relisting()) {
        relistWanted_ = false;
        StartRelist();
    }
}

}  // namespace platform::filelist::win32
