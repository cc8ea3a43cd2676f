// Watches one folder (not its subfolders) with ReadDirectoryChangesW on a thread of its own,
// and says, at a bounded rate, that it changed: once per burst of changes, after a quiet
// moment, and at least once a second during a long burst, as the Linux watcher does.
//
// The folder is opened on that thread only: a folder of a server that is gone can hold its
// opening for minutes, and the user-interface thread never waits for it. The watch's handle
// holds the folder, which Windows then only marks for deletion, and it holds the folder's
// volume, which the user then cannot eject: the watch lets go of the folder before the
// program removes or moves it (platform/files/win32/held_folders_win32.h) and when the system
// asks whether the volume may be removed (WM_DEVICECHANGE, to the window given).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "platform/filelist/core/relist_pacer.h"

namespace platform::filelist::win32 {

class FolderWatcher {
public:
    enum class Report {
        Changed,  // the folder's content changed, or the folder went away
        LetGo,    // the watch let go of its folder, which is watched no more until asked again
    };
    // Called on the watcher's own thread with the number of the watch that reports (the one
    // Watch returned): it may only hand the news on (post a message to the list's window),
    // never touch the list itself.
    using Notify = std::function<void(std::uint64_t watch, Report report)>;

    // `deviceWindow` gets the system's WM_DEVICECHANGE questions about the watched folder's
    // volume (nullptr: none).
    FolderWatcher(Notify notify, HWND deviceWindow);
    // Returns at once, even while the thread still waits for a folder to open; the thread ends
    // by itself then and reports nothing more.
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Watches `folder` instead of the folder watched so far ("" watches nothing), and returns
    // the watch's number at once; the folder is opened on the watcher's thread. Reports of an
    // earlier watch may still arrive: they carry its number.
    std::uint64_t Watch(const std::string& folder);
    // Waits until watch `watch` is in place (or its folder could not be opened), or another
    // watch replaced it. Not on the user-interface thread.
    void WaitUntilWatching(std::uint64_t watch);
    // Lets go of the folder now, if the watcher holds one on the volume of `handle`, and
    // returns once it is closed; the watcher then reports LetGo. True when it let go.
    bool LetGoOfVolumeOf(HANDLE handle);

    // Quiet time after the last change before the report, and the longest a burst of changes
    // can hold it back: the same on both systems. How often the list then re-reads the folder
    // is the list's core's rule (RelistPacer).
    static constexpr int kSettleMs = kChangeSettleMs;
    static constexpr int kMaxDelayMs = kChangeReportMaxMs;

    // What the watcher's thread and the callers share; owned by both, so that a thread that
    // outlives its watcher still has it.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::filelist::win32
