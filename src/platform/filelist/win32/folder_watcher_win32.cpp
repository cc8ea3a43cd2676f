#include "platform/filelist/win32/folder_watcher_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::filelist::win32 {
namespace {

using platform::win32::Handle;

// Entries created, deleted or renamed, and any change of their size, attributes or times.
constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                  FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                  FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;
// Only the fact of a change matters (the whole folder is re-read), so the buffer only has to
// be there; when it overflows the system still reports that something changed.
constexpr DWORD kBufferBytes = 16 * 1024;

// The one folder being watched, with its read in flight.
class DirectoryReads {
public:
    DirectoryReads() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        overlapped_.hEvent = event_.Get();
    }
    DirectoryReads(const DirectoryReads&) = delete;
    DirectoryReads& operator=(const DirectoryReads&) = delete;
    ~DirectoryReads() { Close(); }

    HANDLE Event() const { return event_.Get(); }
    bool Reading() const { return reading_; }

    void Open(const std::string& folder) {
        Close();
        // Shared in every way, so that the watched folder stays free to be renamed or deleted.
        folder_.Reset(
            CreateFileW(platform::win32::ExtendedPath(folder).c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
        Start();
    }

    // Takes the finished read and starts the next one; false when the folder can no longer
    // be watched (it was deleted or renamed away).
    bool Finish() {
        DWORD bytes = 0;
        reading_ = false;
        if (!GetOverlappedResult(folder_.Get(), &overlapped_, &bytes, FALSE)) {
            folder_.Reset();
            return false;
        }
        Start();
        return true;
    }

    void Close() {
        if (reading_) {
            DWORD bytes = 0;
            CancelIoEx(folder_.Get(), &overlapped_);
            GetOverlappedResult(folder_.Get(), &overlapped_, &bytes, TRUE);
            reading_ = false;
        }
        folder_.Reset();
    }

private:
    void Start() {
        ResetEvent(event_.Get());
        reading_ = folder_.Valid() &&
                   ReadDirectoryChangesW(folder_.Get(), buffer_.data(), kBufferBytes, FALSE,
                                         kWatchedChanges, nullptr, &overlapped_, nullptr);
        if (!reading_) {
            folder_.Reset();
        }
    }

    Handle event_;
    Handle folder_;
    OVERLAPPED overlapped_{};
    std::vector<DWORD> buffer_ = std::vector<DWORD>(kBufferBytes / sizeof(DWORD));
    bool reading_ = false;
};

}  // namespace

FolderWatcher::FolderWatcher(Notify notify)
    : notify_(std::move(notify)),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      thread_([this] { Run(); }) {}

FolderWatcher::~FolderWatcher() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    SetEvent(wake_);
    thread_.join();
    CloseHandle(wake_);
}

void FolderWatcher::Watch(const std::string& folder) {
    std::unique_lock lock(mutex_);
    requested_ = folder;
    const std::uint64_t number = ++requestNumber_;
    SetEvent(wake_);
    switched_.wait(lock, [&] { return servedNumber_ >= number; });
}

void FolderWatcher::SetRelistCost(std::int64_t milliseconds) {
    const std::lock_guard lock(mutex_);
    relistCostMs_ = milliseconds;
}

void FolderWatcher::Run() {
    DirectoryReads reads;
    bool changed = false;
    ULONGLONG burstStart = 0;
    ULONGLONG lastChange = 0;
    for (;;) {
        DWORD timeout = INFINITE;
        if (changed) {
            std::int64_t cost = 0;
            {
                const std::lock_guard lock(mutex_);
                cost = relistCostMs_;
            }
            const ULONGLONG longest =
                std::max<ULONGLONG>(kMaxDelayMs, 2 * std::max<std::int64_t>(0, cost));
            const ULONGLONG due = std::min(lastChange + kSettleMs, burstStart + longest);
            const ULONGLONG now = GetTickCount64();
            timeout = due > now ? static_cast<DWORD>(due - now) : 0;
        }
        const HANDLE handles[2] = {static_cast<HANDLE>(wake_), reads.Event()};
        const DWORD woken =
            WaitForMultipleObjects(reads.Reading() ? 2 : 1, handles, FALSE, timeout);
        if (woken == WAIT_OBJECT_0) {
            std::unique_lock lock(mutex_);
            if (stopping_) {
                return;
            }
            if (servedNumber_ == requestNumber_) {
                continue;
            }
            const std::string folder = requested_;
            const std::uint64_t number = requestNumber_;
            lock.unlock();
            // Changes of the folder watched before would be taken for changes of the new one.
            reads.Close();
            changed = false;
            if (!folder.empty()) {
                reads.Open(folder);
            }
            lock.lock();
            servedNumber_ = number;
            switched_.notify_all();
        } else if (woken == WAIT_OBJECT_0 + 1) {
            // A folder that went away is a change too; then nothing more is watched.
            reads.Finish();
            const ULONGLONG now = GetTickCount64();
            if (!changed) {
                changed = true;
                burstStart = now;
            }
            lastChange = now;
        } else if (woken == WAIT_TIMEOUT) {
            changed = false;
            if (notify_) {
                notify_();
            }
        } else {
            return;
        }
    }
}

}  // namespace platform::filelist::win32
