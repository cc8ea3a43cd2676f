// Windows by number, the program queue and its waits, the long call that keeps windows alive,
// and the objects windows own, read back through the system's own calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cwctype>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/long_call_protocol.h"
#include "platform/toolkit.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"
#include "platform/win32/window_object.h"
#include "platform/windows.h"
#include "support/toolkit_probe.h"
#include "win32/support/win_toolkit.h"

namespace {

using platform::EventKind;
using win_toolkit::ClientAreaOf;
using win_toolkit::TextOf;

// Most tests open their window under this number, and the fixture closes just this one at
// teardown. A test that opens a window under another number has to close it itself.
constexpr int kWindow = 0;
constexpr unsigned kMainFrame = platform::kWindowSystemMenu | platform::kWindowMinimizeBox |
                                platform::kWindowMaximizeBox | platform::kWindowSizeable |
                                platform::kWindowCentered;

// The tests share one event queue, so it is emptied before and after each of them; an event left
// by one test would otherwise satisfy the first wait of the next. TearDown also runs after a
// failed ASSERT, so a test may stop early without leaving its window open.
class Windows : public testing::Test {
protected:
    void SetUp() override { platform::DiscardPendingEvents(); }
    void TearDown() override {
        // Closing comes before discarding so that an event queued by the closing itself is thrown
        // away too. A test that has already closed the window loses nothing, as closing a closed
        // number does nothing.
        platform::CloseWindowById(kWindow);
        platform::DiscardPendingEvents();
    }
};

TEST_F(Windows, OpenShowsTheTitleAndExactlyTheClientSizeAskedFor) {
    // The size passed is that of the client area, not of the outer frame. The title goes in as
    // UTF-8 and is compared both as the system's UTF-16 and as UTF-8 read back; its accented
    // letters would show a wrong code page.
    ASSERT_EQ(
        platform::OpenWindow(kWindow, 1014, 620, "Korvel Vireo - Profil chargé : été", kMainFrame),
        kWindow);
    HWND window = platform::win32::WindowHandle(kWindow);
    ASSERT_NE(window, nullptr);
    // The link between number and handle has to hold in both directions.
    EXPECT_EQ(platform::win32::WindowNumberOf(window), kWindow);
    EXPECT_EQ(TextOf(window), L"Korvel Vireo - Profil chargé : été");
    EXPECT_EQ(platform::WindowTitle(kWindow), "Korvel Vireo - Profil chargé : été");
    const RECT client = ClientAreaOf(window);
    EXPECT_EQ(client.right, 1014);
    EXPECT_EQ(client.bottom, 620);
    EXPECT_TRUE(IsWindowVisible(window));
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_NE(style & WS_THICKFRAME, 0);
    EXPECT_NE(style & WS_MAXIMIZEBOX, 0);
    EXPECT_NE(style & WS_SYSMENU, 0);
}

TEST_F(Windows, TheManifestGivesCommonControlsSixTheSystemsScalingAndTheProgramsIcon) {
    // The controls come from the common controls' version 6 assembly, which only the manifest
    // asks for (Wine's copy there still answers DllGetVersion with 5, so the test asks the
    // loader where the module came from).
    wchar_t file[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), file, MAX_PATH), 0u);
    std::wstring path = file;
    // The search below is case-sensitive and the loader may report the path in any mixture of
    // case, so the path is lowered first.
    std::transform(path.begin(), path.end(), path.begin(), towlower);
    EXPECT_NE(path.find(L"microsoft.windows.common-controls_"), std::wstring::npos)
        << platform::win32::Utf8(path);
    EXPECT_NE(path.find(L"_6.0."), std::wstring::npos) << platform::win32::Utf8(path);

    // The layout is in plain pixels: the system scales the windows. Wine takes the setting from
    // the manifest but treats every process as aware of the screen's resolution.
    wchar_t setting[16] = {};
    SIZE_T written = 0;
    // The buffer size is counted in characters, not bytes: 16 leaves room for "false" and its
    // terminator.
    ASSERT_TRUE(QueryActCtxSettingsW(0, nullptr,
                                     L"http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                     L"dpiAware", setting, std::size(setting), &written));
    EXPECT_STREQ(setting, L"false");
    // Wine's ntdll exports wine_get_version and Windows' own does not, so a null result means real
    // Windows, where the setting's effect on the process can be checked as well.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr) {
        EXPECT_FALSE(IsProcessDPIAware());
    }

    ASSERT_EQ(platform::OpenWindow(kWindow, 300, 200, "", kMainFrame), kWindow);
    const auto icon = reinterpret_cast<HICON>(
        GetClassLongPtrW(platform::win32::WindowHandle(kWindow), GCLP_HICON));
    EXPECT_NE(icon, nullptr);
    // LoadIconW hands back the same shared handle for a resource that is already loaded, so
    // comparing handles is enough. The null check before it matters: two failed loads would
    // compare equal too.
    EXPECT_EQ(icon, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
}

TEST_F(Windows, TheFramesOfTheProgramsWindows) {
    struct Case {
        const char* name;
        unsigned flags;
        bool systemMenu, sizeable, toolWindow, minimizeBox;
    };
    // Each row pairs the flags given to OpenWindow with the style bits the system must report. The
    // progress row has a system menu but neither a sizing border nor a minimise box; the about row
    // has none of these and is a tool window.
    const Case cases[] = {
        {"main", kMainFrame, true, true, false, true},
        {"progress", platform::kWindowSystemMenu | platform::kWindowCentered, true, false, false,
         false},
        {"about", platform::kWindowToolWindow | platform::kWindowCentered, false, false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(platform::OpenWindow(kWindow, 360, 150, "Please wait...", c.flags), kWindow);
        HWND window = platform::win32::WindowHandle(kWindow);
        const LONG style = GetWindowLongW(window, GWL_STYLE);
        const LONG extended = GetWindowLongW(window, GWL_EXSTYLE);
        // The mask yields the bit itself, 0x80000 for WS_SYSMENU, so it is turned into a bool
        // before it is compared with the table.
        EXPECT_EQ((style & WS_SYSMENU) != 0, c.systemMenu);
        EXPECT_EQ((style & WS_THICKFRAME) != 0, c.sizeable);
        EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minimizeBox);
        EXPECT_EQ((extended & WS_EX_TOOLWINDOW) != 0, c.toolWindow);
        EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
        // The same 360 by 150 is expected under each frame, although the borders differ in
        // thickness: the outer size has to follow the style.
        const RECT client = ClientAreaOf(window);
        EXPECT_EQ(client.right, 360);
        EXPECT_EQ(client.bottom, 150);
        // The number is freed here because the next row opens it again with other flags.
        platform::CloseWindowById(kWindow);
    }
}

TEST_F(Windows, ACenteredWindowSitsInTheMiddleOfTheWorkArea) {
    ASSERT_EQ(platform::OpenWindow(kWindow, 600, 300, "A propos de Korvel Vireo",
                                   platform::kWindowToolWindow | platform::kWindowCentered),
              kWindow);
    RECT frame{};
    GetWindowRect(platform::win32::WindowHandle(kWindow), &frame);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // One pixel of difference is allowed because halves are cut to whole pixels. A frame 601 wide
    // in a work area from 0 to 1000 starts at 199 and ends at 800; its middle comes out as 999 / 2
    // = 499, against 500 for the area.
    EXPECT_LE(std::abs((frame.left + frame.right) / 2 - (area.left + area.right) / 2), 1);
    EXPECT_LE(std::abs((frame.top + frame.bottom) / 2 - (area.top + area.bottom) / 2), 1);
}

TEST_F(Windows, TheCloseBoxQueuesACloseRequestAndClosesNothing) {
    ASSERT_EQ(platform::OpenWindow(kWindow, 300, 200, "Fermer ?", kMainFrame), kWindow);
    HWND window = platform::win32::WindowHandle(kWindow);
    // This is the command a click on the close box gives. A message sent to a window of the same
    // thread is handled before the call returns, so the window can be checked at once.
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(window));
    ASSERT_EQ(platform::WaitForEventFor(2000), EventKind::CloseRequest);
    EXPECT_EQ(platform::EventWindow(), kWindow);

    // With requests ignored, a close must neither destroy the window nor leave an event. No wait
    // is needed before looking at the queue, since the sent WM_CLOSE has been fully handled by
    // then.
    platform::SetWindowIgnoresCloseRequests(kWindow, true);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(platform::HasPendingEvents());
}

TEST_F(Windows, CloseDestroysTheWindowWithItsControls) {
    ASSERT_EQ(platform::OpenWindow(kWindow, 300, 200, "", kMainFrame), kWindow);
    HWND window = platform::win32::WindowHandle(kWindow);
    ASSERT_TRUE(platform::CreateTextLabel(39, 5, 32, 60, 20, "Répertoire", 0));
    // The handles are fetched before the close so that the system can be asked about the real
    // windows afterwards. The checks by number then show that the toolkit has forgotten them as
    // well.
    HWND label = platform::win32::ControlHandle(39);
    ASSERT_NE(label, nullptr);
    platform::CloseWindowById(kWindow);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(label));
    EXPECT_FALSE(platform::IsWindowOpen(kWindow));
    EXPECT_FALSE(platform::ControlExists(39));
    // Once more, and for a number never opened: nothing happens.
    platform::CloseWindowById(kWindow);
    platform::CloseWindowById(77);
}

TEST_F(Windows, AnyWindowTakesAFreeNumberAboveTheProgramsOwn) {
    const int first = platform::OpenWindow(platform::kAnyWindow, 360, 150, "Please wait...", 0);
    const int second = platform::OpenWindow(platform::kAnyWindow, 360, 150, "Please wait...", 0);
    EXPECT_GE(first, 1000);
    EXPECT_NE(first, second);
    // TearDown does not know these numbers. The checks above are EXPECTs, which do not leave the
    // test, so both closes are reached even when one fails.
    platform::CloseWindowById(first);
    platform::CloseWindowById(second);
}

// The size procedure is bound as a plain function and can capture nothing, so it reports through
// these globals.
int gSizeCalls = 0;
int gSizeSeenWidth = 0;
void CountSize() {
    ++gSizeCalls;
    // Reading the width from inside the procedure shows that the toolkit already answers with the
    // new size at that moment.
    gSizeSeenWidth = platform::WindowClientWidth(kWindow);
}

TEST_F(Windows, TheBoundProcedureRunsInsideEverySizeChangeButNotWhenMinimised) {
    ASSERT_EQ(platform::OpenWindow(kWindow, 1014, 620, "", kMainFrame), kWindow);
    platform::SetWindowMinimumClientSize(kWindow, 1014, 620);
    // The counter is global and keeps its value when the test is repeated in one process, so it
    // starts again from zero here.
    gSizeCalls = 0;
    platform::BindSizeEvent(kWindow, CountSize);

    platform::ResizeWindowClient(kWindow, 1100, 700);
    // Called from the window's own handling, before any loop ran.
    EXPECT_EQ(gSizeCalls, 1);
    EXPECT_EQ(gSizeSeenWidth, 1100);
    EXPECT_EQ(platform::WindowClientHeight(kWindow), 700);

    HWND window = platform::win32::WindowHandle(kWindow);
    // Minimising must leave the count alone. Restoring is checked with "greater than", which
    // accepts more than one size message on the way back.
    const int before = gSizeCalls;
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_EQ(gSizeCalls, before);
    ShowWindow(window, SW_RESTORE);
    EXPECT_GT(gSizeCalls, before);
    EXPECT_FALSE(platform::HasPendingEvents()) << "the size event is never queued";
}

TEST_F(Windows, TheMinimumClientSizeHolds) {
    ASSERT_EQ(platform::OpenWindow(kWindow, 1014, 620, "", kMainFrame), kWindow);
    platform::SetWindowMinimumClientSize(kWindow, 1014, 620);
    HWND window = platform::win32::WindowHandle(kWindow);
    MINMAXINFO limits{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // The system's tracking limits are for the outer frame, while the toolkit's minimum is for the
    // client area. The client rectangle is therefore grown by the borders of the window's real
    // styles. Its left and top become negative, so the width is right minus left, not right alone.
    RECT frame{0, 0, 1014, 620};
    AdjustWindowRectEx(&frame, GetWindowLongW(window, GWL_STYLE), FALSE,
                       GetWindowLongW(window, GWL_EXSTYLE));
    EXPECT_EQ(limits.ptMinTrackSize.x, frame.right - frame.left);
    EXPECT_EQ(limits.ptMinTrackSize.y, frame.bottom - frame.top);
    // Both sides are below the minimum, and the limit must hold for a resize by the program as it
    // does for one by the user: 500 by 300 ends as 1014 by 620.
    platform::ResizeWindowClient(kWindow, 500, 300);
    EXPECT_EQ(platform::WindowClientWidth(kWindow), 1014);
    EXPECT_EQ(platform::WindowClientHeight(kWindow), 620);
}

TEST_F(Windows, EnabledAndTopmostReadBackFromTheSystem) {
    ASSERT_EQ(platform::OpenWindow(kWindow, 360, 150, "Please wait...", 0), kWindow);
    HWND window = platform::win32::WindowHandle(kWindow);
    platform::SetWindowTopmost(kWindow, true);
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(platform::IsWindowTopmost(kWindow));
    platform::SetWindowTopmost(kWindow, false);
    EXPECT_FALSE(platform::IsWindowTopmost(kWindow));
    platform::SetWindowEnabled(kWindow, false);
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_FALSE(platform::IsWindowEnabled(kWindow));
    platform::SetWindowEnabled(kWindow, true);
    EXPECT_TRUE(platform::IsWindowEnabled(kWindow));
}

// ---- The queue and its waits ---------------------------------------------------------------

using Queue = Windows;

TEST_F(Queue, AnEventFromAnotherThreadWakesTheWait) {
    platform::Event sent;
    sent.kind = EventKind::ControlEvent;
    sent.source = 42;
    sent.type = platform::ControlEventType::FolderRefreshed;
    // The post may land before the wait begins or during it, and the test must pass either way.
    // The five-second limit turns a lost wake-up into a failure instead of a hang.
    std::thread watcher([&] { platform::win32::PostEventFromAnyThread(sent); });
    EXPECT_EQ(platform::WaitForEventFor(5000), EventKind::ControlEvent);
    // The thread is joined before anything could leave the test: destroying a std::thread that is
    // still joinable ends the process.
    watcher.join();
    EXPECT_EQ(platform::EventSource(), 42);
    EXPECT_EQ(platform::EventSubtype(), platform::ControlEventType::FolderRefreshed);
}

TEST_F(Queue, WaitingWithATimeLimitGivesUpWithNone) {
    EXPECT_EQ(platform::WaitForEventFor(50), EventKind::None);
    // Giving up also resets the current event, so a caller that reads it after a timeout does not
    // see the previous one again.
    EXPECT_EQ(platform::CurrentEvent().kind, EventKind::None);
}

// The posts are 42, 42, 47, 42 and three events are expected. The second 42 merges with the first,
// still waiting beside it; the last stays separate because 47 came in between. Merging across 47
// would leave two, and no merging four.
TEST_F(Queue, RepeatedChangesOfOneControlStillWaitingAreMerged) {
    platform::Event change;
    change.kind = EventKind::ControlEvent;
    change.source = 42;
    change.type = platform::ControlEventType::Change;
    platform::PostEvent(change);
    platform::PostEvent(change);
    platform::Event other = change;
    other.source = 47;
    platform::PostEvent(other);
    platform::PostEvent(change);
    int taken = 0;
    // A limit of zero takes what is already queued and returns None once nothing is left.
    while (platform::WaitForEventFor(0) != EventKind::None) {
        ++taken;
    }
    EXPECT_EQ(taken, 3);
}

// ---- The long call -------------------------------------------------------------------------

std::atomic<int> gTicks{0};
// A timer without a window calls back when its thread dispatches messages, so rising ticks prove
// that the user-interface thread still runs its loop. The counter is atomic because the worker
// reads it meanwhile.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ++gTicks;
}

// The work runs on another thread while this one keeps handling messages. Timers must go on, but
// the click and the posted event have to stay untaken until the call has returned.
TEST_F(Queue, ALongCallKeepsTimersRunningButTakesNoInputAndNoEvents) {
    ASSERT_EQ(platform::OpenWindow(kWindow, 300, 200, "", kMainFrame), kWindow);
    ASSERT_TRUE(platform::CreatePushButton(62, 10, 10, 80, 22, "Fermer"));
    HWND button = platform::win32::ControlHandle(62);
    gTicks = 0;
    // Without a window the system chooses the timer's number, and the returned value is what
    // KillTimer needs. The system raises the 1 ms asked for to its own minimum.
    const UINT_PTR timer = SetTimer(nullptr, 0, 1, Tick);

    bool eventSeenDuringCall = false;
    platform::RunWithUiAlive([&] {
        // A click and an event of another thread, both while the call runs.
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        platform::Event report;
        report.kind = EventKind::ControlEvent;
        report.source = 47;
        platform::win32::PostEventFromAnyThread(report);
        // Timers of the user-interface thread go on meanwhile.
        const ULONGLONG deadline = GetTickCount64() + 5000;
        // The deadline lets the work end even if the timer never fires, so that the tick count
        // fails below instead of the test hanging.
        while (gTicks < 5 && GetTickCount64() < deadline) {
            std::this_thread::yield();
        }
        eventSeenDuringCall = platform::HasPendingEvents();
    });
    KillTimer(nullptr, timer);
    EXPECT_GE(gTicks.load(), 5);
    EXPECT_FALSE(eventSeenDuringCall);
    EXPECT_FALSE(platform::HasPendingEvents()) << "nothing was taken while the call ran";

    // Afterwards both arrive.
    std::set<int> sources;
    // The click and the report come by different routes and no order is promised between them, so
    // their sources are collected in a set: 62 for the button, 47 for the report.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(platform::WaitForEventFor(5000), EventKind::ControlEvent);
        sources.insert(platform::EventSource());
    }
    EXPECT_EQ(sources, (std::set<int>{47, 62}));
}

// Past the second during which a long call holds input back.
void WaitPastTheInputHold() {
    // The extra 200 ms put whatever is posted next clearly beyond the limit, not on its edge.
    testing_support::HoldLikeAStuckCall(platform::kInputHeld + std::chrono::milliseconds(200));
}

TEST_F(Queue, PastItsFirstSecondALongCallDropsInput) {
    ASSERT_EQ(platform::OpenWindow(kWindow, 300, 200, "", kMainFrame), kWindow);
    ASSERT_TRUE(platform::CreatePushButton(62, 10, 10, 80, 22, "Fermer"));
    HWND button = platform::win32::ControlHandle(62);
    platform::RunWithUiAlive([&] {
        WaitPastTheInputHold();
        // The click is posted before the WM_NULL below is sent. A message sent across threads
        // blocks the worker until the button's thread answers, so the call cannot end before that
        // thread has turned to its messages again.
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        // Answered by the wait that took the click, or by a later one.
        SendMessageW(button, WM_NULL, 0, 0);
    });
    // Handling whatever is still pending gives a click that was merely delayed the chance to
    // become an event, which the next check would then catch.
    platform::ProcessPendingToolkitEvents();
    EXPECT_FALSE(platform::HasPendingEvents()) << "a click of a long call's second second";
}

// Wine hands the window manager's close request on as a posted WM_SYSCOMMAND.
TEST_F(Queue, TheWindowManagersCloseRequestEndsTheProcessWhileALongCallNeverReturns) {
    // With this style the child process starts the test program afresh and runs the statement
    // there, so the window and the long call belong to the child alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::OpenWindow(kWindow, 300, 200, "", kMainFrame);
            platform::EndProgramOnClose(kWindow);
            HWND window = platform::win32::WindowHandle(kWindow);
            platform::RunWithUiAlive([&] {
                WaitPastTheInputHold();
                // By now ordinary clicks are being dropped, yet the close request must still work.
                // The exit code tells the outcomes apart: 0 when the close ended the process, 3
                // when the long call returned first.
                PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                // As a worker in a call of a volume that stopped answering, far past the
                // grace (not for ever, so that a program that waits for it fails here).
                testing_support::HoldLikeAStuckCall(std::chrono::seconds(20));
            });
            std::exit(3);  // the process waited for the call
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Queue, AStepHandedBackRunsOnTheUserInterfaceThreadWhileTheWorkWaits) {
    ASSERT_EQ(platform::OpenWindow(kWindow, 300, 200, "", kMainFrame), kWindow);
    ASSERT_TRUE(platform::CreatePushButton(62, 10, 10, 80, 22, "Oui"));
    HWND button = platform::win32::ControlHandle(62);
    const DWORD uiThread = GetCurrentThreadId();
    DWORD stepThread = 0;
    bool clickSeenInStep = false;
    std::vector<std::string> order;
    // Two threads add to the list without a lock. That holds because they take turns: the worker
    // stands still while its step runs, and this thread reads the list after the call has
    // returned.
    platform::RunWithUiAlive([&] {
        order.push_back("work");
        platform::RunOnUiThread([&] {
            stepThread = GetCurrentThreadId();
            // As a message box does: the user's click is handled while the step runs. Posted
            // as one message, whose press and release the button handles back to back: between
            // two posted ones, another test's window coming to the front on the shared display
            // could take the button's capture away.
            PostMessageW(button, BM_CLICK, 0, 0);
            // Inside a step, waiting for events works again although the long call is still under
            // way. The source is read after a successful wait, as it belongs to the event just
            // taken.
            clickSeenInStep = platform::WaitForEventFor(5000) == EventKind::ControlEvent &&
                              platform::EventSource() == 62;
            order.push_back("step");
        });
        order.push_back("after step");
        // A long call within the long call runs right there, on this worker.
        platform::RunWithUiAlive([&] { order.push_back("inner"); });
    });
    EXPECT_EQ(stepThread, uiThread);
    EXPECT_TRUE(clickSeenInStep);
    EXPECT_EQ(order, (std::vector<std::string>{"work", "step", "after step", "inner"}));
    // On the user-interface thread itself, a step runs at once.
    bool ran = false;
    platform::RunOnUiThread([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(Queue, ALongCallReturnsWhatItsWorkDid) {
    int result = 0;
    // The call returns after the work has finished, so the work may write to the caller's locals
    // by reference and the result can be read straight away.
    platform::RunWithUiAlive([&] { result = 6 * 7; });
    EXPECT_EQ(result, 42);
}

using platform::win32::WindowObject;
using platform::win32::WindowSeed;

// Says what becomes of it: the messages it answers, its window's end, its own end.
class Traced : public WindowObject {
public:
    // The trace is held by reference and written to even from the destructor, so it must outlive
    // each object that uses it.
    Traced(std::vector<std::string>& trace, std::string name)
        : trace_(trace), name_(std::move(name)) {}
    ~Traced() override { trace_.push_back(name_ + " freed"); }

private:
    // WM_APP is answered here, with a value the tests can recognise. Everything else must go
    // through PassOn, or the window would lose its normal behaviour, its creation and text
    // handling included.
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP) {
            trace_.push_back(name_ + " answered");
            return 42;
        }
        return PassOn(message, wParam, lParam);
    }
    void WindowEnding() override { trace_.push_back(name_ + " window ending"); }

    std::vector<std::string>& trace_;
    const std::string name_;
};

constexpr wchar_t kTracedClass[] = L"KorvelVireoTestTraced";

// The seed's address travels as the creation parameter and is picked up while CreateWindowExW
// runs, so the seed has to live until that call returns. The class must have been registered
// beforehand.
HWND MakeTraced(WindowSeed& seed) {
    return CreateWindowExW(0, kTracedClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), &seed);
}

// Three ways of tying an object to a window are tried in turn: owned from creation, borrowed, and
// attached later to an existing control. The shared trace records the order of events across them.
TEST(WindowObjects, EndWithTheWindowThatOwnsThemAndOnlyHearOfOthers) {
    ASSERT_TRUE(platform::win32::EnsureWindowClass(kTracedClass, WindowObject::ClassProcedure,
                                                   IDC_ARROW, nullptr));
    std::vector<std::string> trace;

    WindowSeed ownSeed = WindowSeed::Owned(std::make_unique<Traced>(trace, "own"));
    HWND own = MakeTraced(ownSeed);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ownSeed.owned, nullptr) << "the window took its object";
    EXPECT_EQ(SendMessageW(own, WM_APP, 0, 0), 42);
    // DestroyWindow returns after the window has handled its last messages, so the object's end is
    // already in the trace when the next part begins.
    DestroyWindow(own);

    // The window merely borrows this object, which dies at the end of the test, after the trace
    // has been compared; hence no "kept freed" in the expected list. The trace is declared earlier
    // and so is still there for its destructor.
    Traced kept(trace, "kept");
    WindowSeed keptSeed = WindowSeed::Borrowed(kept);
    HWND borrowing = MakeTraced(keptSeed);
    ASSERT_NE(borrowing, nullptr);
    // The object knows its window for as long as that exists. The link must be cleared at the
    // window's end, or the object would keep a dead handle.
    EXPECT_EQ(kept.Window(), borrowing);
    DestroyWindow(borrowing);
    EXPECT_EQ(kept.Window(), nullptr);

    HWND field = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(field, nullptr);
    // The edit field was created by the system's own class without a seed, and the object is
    // attached afterwards. Ownership passes to the window, which frees the object when destroyed.
    ASSERT_NE(WindowObject::Subclass(field, std::make_unique<Traced>(trace, "subclass")), nullptr);
    EXPECT_EQ(SendMessageW(field, WM_APP, 0, 0), 42);
    EXPECT_EQ(SendMessageW(field, WM_GETTEXTLENGTH, 0, 0), 0) << "the rest goes to the class";
    DestroyWindow(field);

    // An owned object hears of its window's end before it is freed, so WindowEnding still runs on
    // a living object.
    EXPECT_EQ(trace, (std::vector<std::string>{"own answered", "own window ending", "own freed",
                                               "kept window ending", "subclass answered",
                                               "subclass window ending", "subclass freed"}));
}

}  // namespace
