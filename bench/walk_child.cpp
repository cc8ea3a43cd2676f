#include "bench/walk_child.h"
#include "bench/process.h"

#ifndef _WIN32
#include <unistd.h>

#include <QAccessible>
#include <QCoreApplication>

#include "bench/perf_switch.h"
#include "bench/walk_dialogs.h"
#endif

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <thread>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "commands/event_loop.h"
#include "commands/key_table.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/toolbar.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "support/scripted_dialogs.h"
#include "support/toolkit_probe.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

namespace walk_bench {
namespace {

using bench::FlushEverything;
using bench::TrashFolder;

using Clock = std::chrono::steady_clock;

// About what a user takes between selecting everything and pressing the walk's key; a screen
// reader speaks the selection meanwhile.
constexpr int kUserPauseMs = 500;
constexpr int kAccessibilityWaitMs = 5000;
constexpr int kListWaitMs = 120000;
constexpr int kWalkWaitMs = 1800000;

struct WalkKind {
    const char* name;
    platform::KeyStroke key;
    bool choosesTarget;
    std::string message;  // the one message a walk without failures shows
};

const std::vector<WalkKind>& Kinds() {
    static const std::vector<WalkKind> kinds = {
        {"copy",
         {platform::Key::F5},
         true,
         "Copie de fichiers|La copie des fichiers sélectionnés est terminée"},
        {"move",
         {platform::Key::F6},
         true,
         "Déplacement de fichiers|Le Déplacement des fichiers sélectionnés est terminé"},
        {"delete",
         {platform::Key::Delete, platform::kShift},
         false,
         "Confirmez|Voulez-vous réellement supprimer les fichiers sélectionnés ?"},
        {"recycle",
         {platform::Key::Delete},
         false,
         "Confirmez|Voulez-vous réellement envoyer les fichiers sélectionnés à la corbeille ?"},
    };
    return kinds;
}

const WalkKind* KindOf(const std::string& name) {
    for (const WalkKind& kind : Kinds()) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The program's own loop for a while, or until `done` says so; false when it timed out.
template <typename Done>
bool RunLoopUntil(Done done, int milliseconds) {
    const Clock::time_point start = Clock::now();
    while (!done()) {
        if (MsSince(start) > milliseconds) {
            return false;
        }
        if (platform::WaitForEventFor(20) != platform::EventKind::None) {
            vireo::DispatchEvent();
        }
    }
    return true;
}

void RunLoopFor(int milliseconds) {
    const Clock::time_point start = Clock::now();
    RunLoopUntil([&] { return MsSince(start) >= milliseconds; }, milliseconds + 1000);
}

bool ListsShow(int leftRows, int rightRows) {
    return RunLoopUntil(
        [&] {
            return platform::FileListRowCount(ids::kLeftList) == leftRows &&
                   platform::FileListRowCount(ids::kRightList) == rightRows;
        },
        kListWaitMs);
}

// Empties the target and fills the selection again, as the next walk wants them (untimed).
void MakeReady(const ChildTask& task) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A new folder, as the tools get: a folder that once held many entries takes new ones
    // faster (the file system keeps its grown index).
    fs::remove_all(task.target, ignored);
    fs::create_directory(task.target, ignored);
    int held = 0;
    for (auto it = fs::directory_iterator(task.selection, ignored); it != fs::directory_iterator();
         it.increment(ignored)) {
        ++held;
    }
    if (held != task.files) {
        fs::remove_all(task.selection, ignored);
        fs::copy(task.pristine, task.selection, ignored);
    }
    if (const std::string trash = TrashFolder(); !trash.empty()) {
        fs::remove_all(trash, ignored);
    }
    FlushEverything();
}

void WaitForReader() {
#ifndef _WIN32
    // A screen reader's bus answers a little after start.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        RunLoopUntil([] { return QAccessible::isActive(); }, kAccessibilityWaitMs);
    }
    std::printf("accessibility %d\n", QAccessible::isActive() ? 1 : 0);
#else
    std::printf("accessibility 0\n");
#endif
}

#ifndef _WIN32
// The same with the toolkit's own dialogs on the screen; a copy or a move ends when its
// completion message comes up, a removal when the command returns.
double OneWalkWithRealDialogs(const WalkKind& kind, const ChildTask& task, bool& ok) {
    const PerfSwitch perf;
    RealDialogs dialogs(
        task.target, [&] { perf.Say("enable"); }, [&] { perf.Say("disable"); });
    testing_support::PressKeyAsUser(kind.key);
    Clock::time_point start;
    bool returned = false;
    Clock::time_point end;
    RunLoopUntil(
        [&] {
            if (!returned && dialogs.Answered(start)) {
                returned = true;
                end = Clock::now();
            }
            return returned;
        },
        kWalkWaitMs);
    if (!returned) {
        return -1;
    }
    Clock::time_point shown;
    if (kind.choosesTarget) {
        if (!dialogs.MessageShown(shown)) {
            return -1;
        }
        end = shown;
    } else {
        perf.Say("disable");
    }
    ok = dialogs.Messages() == std::vector<std::string>{kind.message};
    return std::chrono::duration<double, std::milli>(end - start).count();
}
#endif

#ifdef _WIN32
// The shell asks before it sends each item to the recycle bin (the program leaves its
// confirmation on, as the system's own file window does); the user's Yes, as soon as it shows.
class ShellConfirmations {
public:
    ShellConfirmations() : thread_([this] { Run(); }) {}
    ~ShellConfirmations() {
        stop_ = true;
        thread_.join();
    }
    ShellConfirmations(const ShellConfirmations&) = delete;
    ShellConfirmations& operator=(const ShellConfirmations&) = delete;

private:
    static BOOL CALLBACK Visit(HWND window, LPARAM) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t kind[16] = {};
        GetClassNameW(window, kind, 16);
        const HWND yes = GetDlgItem(window, IDYES);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
            std::wstring(kind) == L"#32770" && yes != nullptr) {
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                         reinterpret_cast<LPARAM>(yes));
        }
        return TRUE;
    }
    void Run() {
        while (!stop_) {
            EnumWindows(Visit, 0);
            Sleep(1);
        }
    }

    std::atomic<bool> stop_{false};
    std::thread thread_;
};
#endif

// One walk as the user starts it; its time in ms, negative when it did not end.
double OneWalk(const WalkKind& kind, const ChildTask& task, bool& ok) {
    // The user comes back to the main window (after the last walk's message) and its list.
    platform::ActivateWindowById(ids::kMainWindow);
    testing_support::WaitUntilActive(ids::kMainWindow);
    platform::FocusControl(ids::kLeftList);
    platform::ClickToolbarButton(ids::kCmdSelectAll);
    RunLoopFor(kUserPauseMs);
#ifndef _WIN32
    if (task.realDialogs) {
        return OneWalkWithRealDialogs(kind, task, ok);
    }
#endif
#ifdef _WIN32
    // Looking for the shell's questions costs the system's window server some work: only
    // while the shell asks them.
    std::optional<ShellConfirmations> confirmations;
    if (std::string(kind.name) == "recycle") {
        confirmations.emplace();
    }
#endif
    testing_support::ScriptedDialogs dialogs;
    if (kind.choosesTarget) {
        dialogs.AnswerText(task.target + platform::PathSeparator());
    } else {
        dialogs.AnswerYes();
    }
    bool started = false;
    Clock::time_point start;
    dialogs.WatchEachRequest([&](const platform::DialogRequest&) {
        if (!started) {
            started = true;
            start = Clock::now();
        }
    });
#ifndef _WIN32
    const PerfSwitch perf;
    perf.Say("enable");
#endif
    testing_support::PressKeyAsUser(kind.key);
    double ms = -1;
    RunLoopUntil(
        [&] {
            if (started) {
                ms = MsSince(start);
            }
            return started;
        },
        kWalkWaitMs);
#ifndef _WIN32
    perf.Say("disable");
#endif
    ok = ms >= 0 && dialogs.Messages() == std::vector<std::string>{kind.message};
    return ms;
}

}  // namespace

bool IsWalkName(const std::string& walk) {
    return KindOf(walk) != nullptr;
}

int RunChild(const ChildTask& task, int argc, char** argv) {
    const WalkKind* kind = KindOf(task.walk);
    if (kind == nullptr) {
        return 2;
    }
    platform::InitToolkit(argc, argv);
    vireo::ResetProgramState();
    vireo::FolderNameFont = platform::CreateFontHandle("Arial", 8, true);
    vireo::LoadIconSet();
    const std::string separator = platform::PathSeparator();
    platform::OverrideKnownFolder(platform::KnownFolder::Documents, task.target + separator);
    if (!vireo::CreateMainWindow(task.selection + separator, "Banc d'essai")) {
        return 1;
    }
    vireo::EnableKeyboard();
    testing_support::WaitUntilActive(ids::kMainWindow);
    WaitForReader();
    for (int walk = 0; walk < task.walks; ++walk) {
        if (walk > 0) {
            MakeReady(task);
        }
        if (!ListsShow(task.files + 1, 1)) {
            std::printf("lists not ready\n");
            return 1;
        }
        bool ok = false;
        const double ms = OneWalk(*kind, task, ok);
        std::printf("walk %.1f %d\n", ms, ok ? 1 : 0);
        std::fflush(stdout);
        if (ms < 0) {
            return 1;
        }
    }
    platform::EndToolkit();
    return 0;
}

}  // namespace walk_bench
