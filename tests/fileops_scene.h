// Shared frame of the file-operation tests: a real main window whose left panel shows a real
// "source" folder and whose right panel shows a real "cible" folder, scripted dialogs that also
// note what the program showed while each dialog was up, files another program holds, and
// for the cases where a fault in a guard would reach a whole drive, a sealed child process on
// Linux and a scratch drive of its own on Windows.
#pragma once

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/files/posix/fault_injection.h"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "commands/panel_events.h"
#include "fileops/move.h"
#include "files_fault_cases.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/statusbar.h"
#include "platform/windows.h"
#include "support/log_capture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_tree.h"
#include "ui/main_window.h"

namespace fileops_test {

using files_test::Snapshot;
using files_test::Take;

// Whether a case also runs with its items on another volume: the fault seam that plays
// another volume is the Linux file services'.
#ifdef _WIN32
inline constexpr bool kAcrossVolumeCases[] = {false};
#else
inline constexpr bool kAcrossVolumeCases[] = {false, true};
#endif

// What the program showed at the moment a dialog came up.
struct Moment {
    std::string dialog;  // "title|text"
    std::string statusText;
    bool progressShown = false;
    std::string progressText;
    bool mainEnabled = false;
    bool failure = false;  // a message box with the error or warning icon
    std::size_t logLines = 0;
};

class Scene {
public:
    Scene() {
        vireo::ResetProgramState();
        source = tree.CreateDir("source");
        target = tree.CreateDir("cible");
        built = vireo::CreateMainWindow(source, "Test");
        Show(vireo::kRightPanel, target);
        dialogs.WatchEachRequest([this](const platform::DialogRequest& request) {
            Moment moment;
            moment.dialog = request.title + "|" + request.text;
            moment.statusText = platform::StatusFieldText(ids::kMainStatusBar, 2);
            moment.progressShown = platform::IsWindowOpen(vireo::CurrentProgressWindow);
            moment.progressText = platform::ControlText(ids::kProgressMessage);
            moment.mainEnabled = platform::IsWindowEnabled(ids::kMainWindow);
            moment.failure = request.kind == platform::DialogKind::MessageBox &&
                             (request.icon == platform::MessageIcon::Error ||
                              request.icon == platform::MessageIcon::Warning);
            moment.logLines = log.Lines().size();
            moments.push_back(moment);
        });
    }
    ~Scene() {
#ifndef _WIN32
        platform::fault_injection::ClearFaults();
#endif
        platform::CloseWindowById(vireo::CurrentProgressWindow);
        platform::CloseWindowById(ids::kMainWindow);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Shows `folder` ("" for the drive list) in the panel, read afresh from disk.
    void Show(vireo::PanelPair panel, const std::string& folder) {
        platform::SetFileListFolder(panel.list, folder);
        vireo::UpdatePanelLabels(panel);
    }

    // Re-reads the panel's folder and selects exactly the rows named; false when one is missing.
    bool Select(vireo::PanelPair panel, const std::vector<std::string>& names) {
        Show(panel, platform::FileListFolder(panel.list));
        std::vector<std::string> missing = names;
        for (int row = 0; row < platform::FileListRowCount(panel.list); ++row) {
            const std::string name = platform::FileListRowName(panel.list, row);
            const bool wanted = std::find(names.begin(), names.end(), name) != names.end();
            platform::SetFileListRowSelected(panel.list, row, wanted);
            if (wanted) {
                missing.erase(std::remove(missing.begin(), missing.end(), name), missing.end());
            }
        }
        for (const std::string& name : missing) {
            ADD_FAILURE() << "no row " << name;
        }
        return missing.empty();
    }

    // The file is in use by another program, which lets nobody read it, or nobody remove it,
    // for as long as the scene lasts. Nothing holds a file that way on Linux: there the file
    // services' fault seam fails the next such operation on it instead.
    void HoldUnreadable(const std::string& path) {
#ifdef _WIN32
        held_.push_back(std::make_unique<files_test::HeldOpen>(path, 0));
#else
        platform::fault_injection::FailNext(platform::fault_injection::Fault::Open, path, 1, EBUSY);
#endif
    }
    void HoldUndeletable(const std::string& path) {
#ifdef _WIN32
        held_.push_back(
            std::make_unique<files_test::HeldOpen>(path, FILE_SHARE_READ | FILE_SHARE_WRITE));
#else
        platform::fault_injection::FailNext(platform::fault_injection::Fault::Remove, path, 1,
                                            EBUSY);
#endif
    }

    std::vector<std::string> Messages() const {
        return dialogs.Messages();
    }

    // Each failure message came with one line of `area` ("kv.copy") in the log, written before
    // the message was shown, and nothing else was logged.
    void ExpectOneLogLinePerFailure(const std::string& area) const {
        std::size_t failures = 0;
        for (const Moment& moment : moments) {
            if (moment.failure) {
                ++failures;
                EXPECT_EQ(moment.logLines, failures) << moment.dialog;
            }
        }
        const std::vector<std::string> lines = log.Lines();
        EXPECT_EQ(lines.size(), failures);
        for (const std::string& line : lines) {
            EXPECT_TRUE(line.starts_with(area + ": ")) << line;
        }
    }
    Snapshot All() const {
        return Take(tree.Root());
    }

    testing_support::LogCapture log;
    testing_support::TempTree tree;
    testing_support::ScriptedDialogs dialogs;
    std::vector<Moment> moments;
    std::string source;
    std::string target;
    bool built = false;

private:
#ifdef _WIN32
    std::vector<std::unique_ptr<files_test::HeldOpen>> held_;
#endif
};

// Drops `paths` on the list as the toolkit does, then runs the loop's handler on it.
inline void Drop(int list, const std::vector<std::string>& paths) {
    platform::DiscardPendingEvents();
    platform::Event drop;
    drop.kind = platform::EventKind::FilesDropped;
    drop.window = ids::kMainWindow;
    drop.source = list;
    drop.droppedFiles = paths;
    platform::PostEvent(drop);
    for (int tries = 0; tries < 100; ++tries) {
        if (platform::WaitForEventFor(1000) == platform::EventKind::FilesDropped) {
            ASSERT_EQ(platform::DroppedFiles(), drop.droppedFiles);
            vireo::DropMove(list == ids::kLeftList ? vireo::kLeftPanel : vireo::kRightPanel);
            return;
        }
    }
    FAIL() << "the drop never came out of the queue";
}

// A message box as Scene::Messages lists it.
inline std::string Msg(const std::string& title, const std::string& text) {
    return title + "|" + text;
}

// The drive-list row that stands for a whole drive in the tests: on Linux the root, on Windows
// the scratch drive the runner maps for them, which a broken guard may reach without harm.
inline std::string DriveRow() {
#ifdef _WIN32
    const char* scratch = std::getenv("KV_TEST_SCRATCH_DRIVE");
    return scratch != nullptr ? scratch : "R:\\";
#else
    return "/";
#endif
}

#ifndef _WIN32
// From now on, the first system call that would remove, rename, truncate or change the mode of
// anything kills the process; creating or opening for writing fails with EPERM instead, so that a
// library refreshing a cache (fonts, icons) on a fresh machine does not kill the child. False
// when the kernel offers no such filter here.
inline bool SealFileSystem() {
#if defined(__x86_64__)
    constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    constexpr unsigned kRefuse = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    const auto answer = [&](const std::vector<int>& calls, unsigned action) {
        for (const int call : calls) {
            program.push_back(
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, action));
        }
    };
    answer(
        {
#ifdef __NR_unlink
            __NR_unlink, __NR_rmdir, __NR_rename,
#endif
            __NR_unlinkat, __NR_renameat, __NR_renameat2, __NR_truncate, __NR_ftruncate,
            __NR_fchmodat, __NR_fchmod},
        SECCOMP_RET_KILL_PROCESS);
    answer(
        {
#ifdef __NR_mkdir
            __NR_mkdir, __NR_link, __NR_symlink, __NR_creat,
#endif
            __NR_mkdirat, __NR_linkat, __NR_symlinkat},
        kRefuse);
    constexpr unsigned kWriting = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;
    const auto refuseWhenWriting = [&](int call, int flagsArgument) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 4));
        // The low half of the 64-bit argument, on these little-endian machines.
        const auto offset =
            static_cast<unsigned>(offsetof(seccomp_data, args) + 8 * unsigned(flagsArgument));
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kWriting, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, kRefuse));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    };
#ifdef __NR_open
    refuseWhenWriting(__NR_open, 1);
    // The flags word was loaded over the call number; reload it for the next test.
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
#endif
    refuseWhenWriting(__NR_openat, 2);
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

inline bool SealAvailable() {
    return prctl(PR_GET_SECCOMP, 0, 0, 0, 0) >= 0;
}

// For EXPECT_EXIT: seals the process, runs `body` and exits 0 when it returned true, 1 when
// not, 3 when the seal could not be put on. A guard that lets a drive through kills the child
// on its first change to the disk instead of reaching the drive.
[[noreturn]] inline void RunSealed(const std::function<bool()>& body) {
    if (!SealFileSystem()) {
        _exit(3);
    }
    const bool ok = body();
    std::cerr.flush();
    _exit(ok ? 0 : 1);
}

#endif

// Runs `body`, which hands DriveRow() to the program, where a guard that let a drive through
// could harm nothing: on Linux in a sealed child process, whose first change to the disk ends
// it; on Windows with the scratch drive, whose content must come out of it untouched. `body`
// returns whether what it saw was right.
inline void RunWhereNoDriveIsHarmed(const std::function<bool()>& body) {
#ifdef _WIN32
    testing_support::TempTree onTheDrive(DriveRow());
    onTheDrive.CreateFile("garde/sur-le-lecteur.txt", "reste");
    const Snapshot before = Take(onTheDrive.Root());
    EXPECT_TRUE(body());
    EXPECT_EQ(Take(onTheDrive.Root()), before);
#else
    if (!SealAvailable()) {
        GTEST_SKIP() << "no system-call filter to keep a broken guard off the drive";
    }
    // In a process started afresh: a fork of this one takes along no thread of the toolkit's,
    // and a lock one of them held then (the raster painter's, a folder read's) would stay taken.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunSealed(body), ::testing::ExitedWithCode(0), "");
#endif
}

// Compares in the sealed child, where a failure must be printed before the exit.
inline bool SameMessages(const std::vector<std::string>& actual,
                         const std::vector<std::string>& expected) {
    if (actual == expected) {
        return true;
    }
    std::cerr << "messages:\n";
    for (const std::string& message : actual) {
        std::cerr << "  " << message << "\n";
    }
    std::cerr << "expected:\n";
    for (const std::string& message : expected) {
        std::cerr << "  " << message << "\n";
    }
    return false;
}

}  // namespace fileops_test
