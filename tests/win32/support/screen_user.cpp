/*
 * Drives this process's dialogs from a worker thread while the thread that built the ScreenUser is
 * blocked in a dialog's loop. Run polls a step's condition, performs its action and moves on; on a
 * timeout it writes outcome_ and closes the dialogs it finds. Outcome joins the worker before it
 * reads outcome_, and that join is what lets the plain string go without a lock.
 */
#include "win32/support/screen_user.h"

#include <chrono>

namespace win_test {
namespace {

constexpr auto kStepLimit = std::chrono::seconds(20);
constexpr DWORD kPollMs = 20;

struct Search {
    DWORD thread;
    std::wstring title;
    HWND except;
    HWND found = nullptr;
};

BOOL CALLBACK VisitTopWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    const bool ours =
        search->thread == 0 ? process == GetCurrentProcessId() : thread == search->thread;
    if (window != search->except && IsWindowVisible(window) && ours &&
        ClassOf(window) == L"#32770" &&
        (search->title.empty() || TextOf(window) == search->title)) {
        // Returning FALSE ends the enumeration, so the first match is the one kept.
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK VisitChild(HWND window, LPARAM parameter) {
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
    return TRUE;
}

}  // namespace

HWND FindDialog(DWORD thread, const std::wstring& title, HWND except) {
    Search search{thread, title, except};
    EnumWindows(VisitTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, VisitChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND FirstOfClass(HWND window, const std::wstring& className) {
    for (HWND child : Descendants(window)) {
        if (ClassOf(child) == className) {
            return child;
        }
    }
    return nullptr;
}

std::wstring TextOf(HWND window) {
    // Sent, so that it reads another thread's window too.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // WM_GETTEXT counts the terminator in the buffer size but not in its result: a title of 5
    // units needs 6 here and is cut back to 5.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

void Press(HWND dialog, int id) {
    // Posted, not sent: the handler may open another modal dialog, and a sent message would hold
    // the worker until that one closed.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void Type(HWND field, const std::wstring& text) {
    for (const wchar_t unit : text) {
        SendMessageW(field, WM_CHAR, unit, 1);
    }
}

void PressKey(HWND target, WORD key) {
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    PostMessageW(target, WM_KEYDOWN, key, 1 | (scan << 16));
    // Bits 30 and 31 mark the key as previously down and now being released; the low word is the
    // repeat count.
    PostMessageW(target, WM_KEYUP, key, 1 | (scan << 16) | (3u << 30));
}

// worker_ is declared last, so the members Run uses are built before the thread starts.
ScreenUser::ScreenUser(std::vector<Step> steps)
    : thread_(GetCurrentThreadId()), steps_(std::move(steps)), worker_([this] { Run(); }) {}

ScreenUser::~ScreenUser() {
    Outcome();
}

std::string ScreenUser::Outcome() {
    if (worker_.joinable()) {
        worker_.join();
    }
    return outcome_;
}

void ScreenUser::Run() {
    for (std::size_t step = 0; step < steps_.size(); ++step) {
        // The limit restarts for each step.
        const auto limit = std::chrono::steady_clock::now() + kStepLimit;
        while (!steps_[step].ready()) {
            if (std::chrono::steady_clock::now() > limit) {
                outcome_ = "step " + std::to_string(step) + " never became possible";
                CancelEverything();
                return;
            }
            Sleep(kPollMs);
        }
        steps_[step].act();
    }
}

void ScreenUser::CancelEverything() {
    // Closing one dialog can uncover another beneath it, hence several rounds with a pause for the
    // watched thread to react. IDNO serves a Yes/No box, which has no Cancel button.
    for (int round = 0; round < 10; ++round) {
        HWND dialog = FindDialog(thread_);
        if (dialog == nullptr) {
            return;
        }
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        Press(dialog, IDCANCEL);
        Press(dialog, IDNO);
        Sleep(200);
    }
}

}  // namespace win_test
