// While a file operation shows its busy window (kept above every window), each question and
// failure it shows, the program's own message boxes and the shell's own confirmation of the
// recycle bin, stands in front of the busy window and has the keyboard's focus: an answer
// typed at the keyboard goes to the question the user sees. The real dialogs, answered by a
// helper thread as a person at the screen would, after it has looked at the screen's order.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "fileops/copy.h"
#include "fileops/delete_recycle.h"
#include "fileops/move.h"
#include "fileops_scene.h"
#include "platform/dialogs/shown_dialogs.h"
#include "platform/win32/layer.h"
#include "support/toolkit_probe.h"
#include "win32/support/screen_user.h"

namespace {

using fileops_test::Scene;

constexpr wchar_t kProgressTitle[] = L"Please wait...";
constexpr int kFrontWaitMs = 3000;

// The busy window, when this process shows one.
HWND ProgressWindow() {
    HWND found = nullptr;
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
            win_test::TextOf(window) == kProgressTitle) {
            found = window;
            break;
        }
    }
    return found;
}

// `upper` comes before `lower` going down the screen's order.
bool Above(HWND upper, HWND lower) {
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (window == upper) {
            return true;
        }
        if (window == lower) {
            return false;
        }
    }
    return false;
}

bool HasKeyboard(HWND dialog) {
    GUITHREADINFO input{};
    input.cbSize = sizeof input;
    const DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
    return GetForegroundWindow() == dialog && GetGUIThreadInfo(thread, &input) &&
           input.hwndActive == dialog &&
           (input.hwndFocus == dialog || IsChild(dialog, input.hwndFocus));
}

// What the screen showed while one dialog was up.
struct Seen {
    std::wstring title;
    bool duringOperation = false;  // the busy window was shown
    bool inFront = false;          // above the busy window
    bool hasKeyboard = false;      // active, in front, the focus inside it
    bool ownedByBusyWindow = false;
};

// Answers every dialog of this process in turn: Yes to the program's confirmation, No to any
// other question, OK to a message; before that, notes where it stands.
class ScreenWatcher {
public:
    ScreenWatcher() : worker_([this] { Run(); }) {}
    ~ScreenWatcher() {
        stop_ = true;
        worker_.join();
    }
    ScreenWatcher(const ScreenWatcher&) = delete;
    ScreenWatcher& operator=(const ScreenWatcher&) = delete;

    std::vector<Seen> Dialogs() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void Run() {
        while (!stop_) {
            HWND dialog = win_test::FindDialog(0);
            if (dialog == nullptr) {
                Sleep(20);
                continue;
            }
            Seen seen;
            seen.title = win_test::TextOf(dialog);
            HWND busy = ProgressWindow();
            seen.duringOperation = busy != nullptr;
            // Bounded: a dialog may take a moment to come forward.
            const ULONGLONG deadline = GetTickCount64() + kFrontWaitMs;
            do {
                seen.inFront = busy == nullptr || Above(dialog, busy);
                seen.hasKeyboard = HasKeyboard(dialog);
                if (seen.inFront && seen.hasKeyboard) {
                    break;
                }
                Sleep(20);
            } while (GetTickCount64() < deadline);
            seen.ownedByBusyWindow = busy != nullptr && GetWindow(dialog, GW_OWNER) == busy;
            {
                const std::lock_guard lock(mutex_);
                seen_.push_back(seen);
            }
            const int button = seen.title == L"Confirmez"            ? IDYES
                               : GetDlgItem(dialog, IDNO) != nullptr ? IDNO
                                                                     : IDOK;
            win_test::Press(dialog, button);
            while (!stop_ && IsWindow(dialog) && IsWindowVisible(dialog)) {
                Sleep(20);
            }
        }
    }

    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::thread worker_;
};

// The real message boxes; a chooser answers `destination`.
class RealMessageBoxes {
public:
    explicit RealMessageBoxes(std::string destination) {
        platform::SetDialogResponder([destination](const platform::DialogRequest& request) {
            platform::DialogAnswer answer;
            if (request.kind == platform::DialogKind::MessageBox) {
                answer.button = platform::detail::ShowMessageBoxNow(request);
            } else {
                answer.text = destination;
            }
            return answer;
        });
    }
    ~RealMessageBoxes() { platform::SetDialogResponder(nullptr); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;
};

struct Operation {
    const char* name;
    // Makes the fault, selects and runs the operation; what it asks or fails on comes up
    // while it runs.
    void (*run)(Scene& scene);
    std::vector<std::wstring> duringOperation;  // the titles of the dialogs shown meanwhile
};

void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.name;
}

void SelectLeft(Scene& s, const std::vector<std::string>& names) {
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, names));
}

const Operation kOperations[] = {
    {"copy",
     [](Scene& s) {
         s.HoldUnreadable(s.tree.CreateFile("source/verrou.txt", "held"));
         SelectLeft(s, {"verrou.txt"});
         vireo::CopySelection(vireo::kLeftPanel);
     },
     {L"Erreur!"}},
    {"move",
     [](Scene& s) {
         s.HoldUndeletable(s.tree.CreateFile("source/verrou.txt", "held"));
         SelectLeft(s, {"verrou.txt"});
         vireo::MoveSelection(vireo::kLeftPanel);
     },
     {L"Erreur!"}},
    {"drop",
     [](Scene& s) {
         const std::string dropped = s.tree.CreateFile("source/double.txt", "new");
         s.tree.CreateFile("cible/double.txt", "old");
         fileops_test::Drop(ids::kRightList, {dropped});
     },
     {L"FICHIER EXISTANT"}},
    {"delete",
     [](Scene& s) {
         s.HoldUndeletable(s.tree.CreateFile("source/dossier/verrou.txt", "held"));
         SelectLeft(s, {"dossier"});
         vireo::AskThenDelete(vireo::kLeftPanel);
     },
     {L"Erreur!"}},
    {"recycle",
     [](Scene& s) {
         s.tree.CreateFile("source/garde.txt", "stays");
         SelectLeft(s, {"garde.txt"});
         vireo::AskThenRecycle(vireo::kLeftPanel);
     },
     // The shell's own question, turned down, then the program's failure.
     {L"", L"Erreur!"}},
};

class QuestionsInFront : public testing::TestWithParam<Operation> {};

TEST_P(QuestionsInFront, EachDialogShownMeanwhileIsInFrontWithTheKeyboard) {
    const Operation& operation = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.built);
    ASSERT_TRUE(testing_support::WaitUntilActive(ids::kMainWindow));
    const RealMessageBoxes boxes(scene.target);
    std::vector<Seen> dialogs;
    {
        ScreenWatcher watcher;
        operation.run(scene);
        dialogs = watcher.Dialogs();
    }
    std::vector<std::wstring> during;
    for (const Seen& seen : dialogs) {
        if (!seen.duringOperation) {
            continue;
        }
        // The shell names its question in its own words.
        during.push_back(seen.title.starts_with(L"Erreur") || seen.title == L"FICHIER EXISTANT"
                             ? seen.title
                             : L"");
        const std::string title = platform::win32::Utf8(seen.title);
        EXPECT_TRUE(seen.inFront) << title << " stands behind the busy window";
        EXPECT_TRUE(seen.hasKeyboard) << title << " does not have the keyboard";
        EXPECT_TRUE(seen.ownedByBusyWindow) << title;
    }
    EXPECT_EQ(during, operation.duringOperation);
}

INSTANTIATE_TEST_SUITE_P(Operations, QuestionsInFront, testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
