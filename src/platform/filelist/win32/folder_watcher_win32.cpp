#include "platform/filelist/win32/folder_watcher_win32.h"

#include <windows.h>

#include <dbt.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files/win32/held_folders_win32.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::filelist::win32 {
namespace {

using platform::win32::UniqueHandle;

// Entries created, deleted or renamed, and any change of their size, attributes or times.
constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                  FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                  FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;
// Only the fact of a change matters (the whole folder is re-read), so the buffer only has to
// be there; when it overflows the system still reports that something changed.
constexpr DWORD kBufferBytes = 16 * 1024;

// The one folder being watched, with its read in flight. Only the watcher's thread uses it.
class DirectoryReads {
public:
    explicit DirectoryReads(HWND deviceWindow)
        : deviceWindow_(deviceWindow), event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        overlapped_.hEvent = event_.Get();
    }
    DirectoryReads(const DirectoryReads&) = delete;
    DirectoryReads& operator=(const DirectoryReads&) = delete;
    ~DirectoryReads() {
        Close();
        StopDeviceNotification();
    }

    HANDLE Event() const { return event_.Get(); }
    bool Reading() const { return reading_; }
    HANDLE Folder() const { return folder_.Valid() ? folder_.Get() : nullptr; }

    void Open(const std::string& folder) {
        Close();
        StopDeviceNotification();
        // Shared in every way, so that the watched folder stays free to be renamed or deleted.
        folder_.Reset(
            CreateFileW(platform::win32::ExtendedPath(folder).c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
        Start();
        if (reading_ && deviceWindow_ != nullptr) {
            // The system asks the window before it lets the folder's volume go.
            DEV_BROADCAST_HANDLE filter{};
            filter.dbch_size = sizeof filter;
            filter.dbch_devicetype = DBT_DEVTYP_HANDLE;
            filter.dbch_handle = folder_.Get();
            notification_ =
                RegisterDeviceNotificationW(deviceWindow_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        }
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
        return reading_;
    }

    // Closes the folder. The system's questions about its volume keep coming until another
    // folder is opened: the answer to "may the volume go?" comes after the folder is closed.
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

    void StopDeviceNotification() {
        if (notification_ != nullptr) {
            UnregisterDeviceNotification(notification_);
            notification_ = nullptr;
        }
    }

    const HWND deviceWindow_;
    UniqueHandle event_;
    UniqueHandle folder_;
    HDEVNOTIFY notification_ = nullptr;
    OVERLAPPED overlapped_{};
    std::vector<DWORD> buffer_ = std::vector<DWORD>(kBufferBytes / sizeof(DWORD));
    bool reading_ = false;
};

}  // namespace

struct FolderWatcher::Shared {
    Shared(Notify report, HWND window)
        : deviceWindow(window),
          wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          ended(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          notify(std::move(report)) {}

    const HWND deviceWindow;
    const UniqueHandle wake;   // auto-reset: a new watch, a let-go or the end was asked for
    const UniqueHandle ended;  // set by the thread as it returns

    std::mutex mutex;
    // Told of every change of the numbers below.
    std::condition_variable changed;
    // Guarded by mutex. The watcher's object clears `notify` as it goes.
    Notify notify;
    std::string requested;
    std::wstring requestedPath;  // its "\\?\" form, which the removals name
    std::uint64_t requestNumber = 0;
    std::uint64_t servedNumber = 0;
    std::uint64_t openingNumber = 0;  // the watch whose folder the thread is opening
    std::uint64_t heldNumber = 0;     // the watch whose folder the thread holds open
    HANDLE heldHandle = nullptr;      // its handle, compared only: the thread owns it
    DWORD heldVolume = 0;             // the serial number of its volume
    std::uint64_t letGoNumber = 0;    // the watch asked to let go
    std::uint64_t letGoneNumber = 0;  // the last watch that let go
    bool stopping = false;
};

namespace {

using Shared = FolderWatcher::Shared;
using Report = FolderWatcher::Report;

// A thread that waits for a folder of a server that is gone is left to end by itself.
constexpr DWORD kEndWaitMs = 1000;

// Every watcher, for the removals that ask them to let go of a folder.
std::mutex gWatchersMutex;
std::vector<std::weak_ptr<Shared>>& Watchers() {
    static std::vector<std::weak_ptr<Shared>> watchers;
    return watchers;
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// `path` is `folder` or lies inside it; both in the "\\?\" form.
bool Within(const std::wstring& path, const std::wstring& folder) {
    const std::wstring inner = platform::win32::WithoutTrailingSeparator(path);
    const std::wstring outer = platform::win32::WithoutTrailingSeparator(folder);
    if (inner.size() < outer.size() || !SamePath({inner.data(), outer.size()}, outer)) {
        return false;
    }
    return inner.size() == outer.size() || outer.ends_with(L'\\') || inner[outer.size()] == L'\\';
}

// Asks the thread to let go of the latest watch when `matches` it, and waits until its folder
// is closed. True when it was asked.
template <typename Matches>
bool LetGo(Shared& shared, Matches matches) {
    std::unique_lock lock(shared.mutex);
    const std::uint64_t number = shared.requestNumber;
    if (number == 0 || shared.requested.empty() || shared.letGoneNumber >= number ||
        !matches(shared)) {
        return false;
    }
    shared.letGoNumber = number;
    SetEvent(shared.wake.Get());
    shared.changed.wait(lock, [&] {
        return shared.stopping || shared.letGoneNumber >= number ||
               (shared.requestNumber != number && shared.heldNumber != number &&
                shared.openingNumber != number);
    });
    return true;
}

void LetGoOfFoldersWithin(const std::wstring& folder) {
    std::vector<std::shared_ptr<Shared>> watchers;
    {
        const std::lock_guard lock(gWatchersMutex);
        for (const auto& watcher : Watchers()) {
            if (auto alive = watcher.lock()) {
                watchers.push_back(std::move(alive));
            }
        }
    }
    for (const auto& watcher : watchers) {
        LetGo(*watcher, [&](const Shared& s) { return Within(s.requestedPath, folder); });
    }
}

DWORD VolumeOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    return handle != nullptr && GetFileInformationByHandle(handle, &information)
               ? information.dwVolumeSerialNumber
               : 0;
}

void WatchUntilStopped(Shared& s, DirectoryReads& reads) {
    bool changed = false;
    ULONGLONG burstStart = 0;
    ULONGLONG lastChange = 0;
    // Closes what is held; with the lock taken.
    auto close = [&](std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        reads.Close();
        lock.lock();
        changed = false;
        s.heldNumber = 0;
        s.heldHandle = nullptr;
        s.changed.notify_all();
    };
    for (;;) {
        DWORD timeout = INFINITE;
        if (changed) {
            const ULONGLONG due =
                lastChange + static_cast<ULONGLONG>(
                                 ReportWaitMs(static_cast<std::int64_t>(lastChange - burstStart)));
            const ULONGLONG now = GetTickCount64();
            timeout = due > now ? static_cast<DWORD>(due - now) : 0;
        }
        const HANDLE handles[2] = {s.wake.Get(), reads.Event()};
        const DWORD woken =
            WaitForMultipleObjects(reads.Reading() ? 2 : 1, handles, FALSE, timeout);
        std::unique_lock lock(s.mutex);
        if (s.stopping || woken == WAIT_FAILED) {
            break;
        }
        if (woken == WAIT_OBJECT_0) {
            if (s.servedNumber != s.requestNumber) {
                const std::string folder = s.requested;
                const std::uint64_t number = s.requestNumber;
                s.openingNumber = number;
                // Changes of the folder watched before would be taken for changes of the new one.
                close(lock);
                if (!folder.empty() && s.letGoNumber != number) {
                    lock.unlock();
                    reads.Open(folder);
                    lock.lock();
                }
                s.openingNumber = 0;
                s.servedNumber = number;
                s.heldHandle = reads.Folder();
                s.heldNumber = s.heldHandle != nullptr ? number : 0;
                s.heldVolume = VolumeOf(s.heldHandle);
                s.changed.notify_all();
            }
            // Asked for now, or while the folder was opening.
            if (s.letGoNumber == s.servedNumber && s.letGoneNumber < s.letGoNumber) {
                close(lock);
                s.letGoneNumber = s.letGoNumber;
                s.changed.notify_all();
                if (s.notify) {
                    s.notify(s.letGoneNumber, Report::LetGo);
                }
            }
        } else if (woken == WAIT_OBJECT_0 + 1) {
            // A folder that went away is a change too; then nothing more is watched.
            lock.unlock();
            const bool watching = reads.Finish();
            lock.lock();
            if (!watching) {
                s.heldNumber = 0;
                s.heldHandle = nullptr;
                s.changed.notify_all();
            }
            const ULONGLONG now = GetTickCount64();
            if (!changed) {
                changed = true;
                burstStart = now;
            }
            lastChange = now;
        } else if (woken == WAIT_TIMEOUT) {
            changed = false;
            if (s.notify) {
                s.notify(s.servedNumber, Report::Changed);
            }
        }
    }
}

void Run(const std::shared_ptr<Shared>& shared) {
    {
        DirectoryReads reads(shared->deviceWindow);
        WatchUntilStopped(*shared, reads);
    }
    SetEvent(shared->ended.Get());
}

}  // namespace

FolderWatcher::FolderWatcher(Notify notify, HWND deviceWindow)
    : shared_(std::make_shared<Shared>(std::move(notify), deviceWindow)) {
    {
        const std::lock_guard lock(gWatchersMutex);
        std::erase_if(Watchers(), [](const auto& watcher) { return watcher.expired(); });
        Watchers().push_back(shared_);
    }
    // The removals of the file services ask the watchers to let go of what they remove.
    static const bool letGoSet = [] {
        platform::win32::SetFolderLetGo(&LetGoOfFoldersWithin);
        return true;
    }();
    (void)letGoSet;
    std::thread([shared = shared_] { Run(shared); }).detach();
}

FolderWatcher::~FolderWatcher() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->notify = nullptr;
        shared_->changed.notify_all();
    }
    SetEvent(shared_->wake.Get());
    WaitForSingleObject(shared_->ended.Get(), kEndWaitMs);
}

std::uint64_t FolderWatcher::Watch(const std::string& folder) {
    const std::lock_guard lock(shared_->mutex);
    shared_->requested = folder;
    shared_->requestedPath =
        folder.empty() ? std::wstring() : platform::win32::ExtendedPath(folder);
    const std::uint64_t number = ++shared_->requestNumber;
    SetEvent(shared_->wake.Get());
    return number;
}

void FolderWatcher::WaitUntilWatching(std::uint64_t watch) {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [&] {
        return shared_->stopping || shared_->servedNumber >= watch ||
               shared_->requestNumber != watch;
    });
}

bool FolderWatcher::LetGoOfVolumeOf(HANDLE handle) {
    const DWORD volume = VolumeOf(handle);
    return LetGo(*shared_, [&](const Shared& s) {
        return s.heldHandle != nullptr &&
               (s.heldHandle == handle || (volume != 0 && s.heldVolume == volume));
    });
}

}  // namespace platform::filelist::win32
