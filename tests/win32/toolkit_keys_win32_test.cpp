// Keys as a person presses them (the system's own input): the strokes a window delivers become
// KeyPressed events from the pump, a control may keep one, the others work as in a dialog, and
// the focus is where the program put it.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/toolkit.h"
#include "platform/win32/layer.h"
#include "platform/windows.h"
#include "win32/support/win_toolkit.h"

namespace {

using platform::EventKind;
using platform::Key;
using platform::KeyStroke;

constexpr int kWindow = 0;

void Press(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

// The key pressed and released with these modifier keys held, as a person types it.
void Type(WORD key, std::vector<WORD> held = {}, int repeats = 0) {
    for (WORD modifier : held) {
        Press(modifier, true);
    }
    for (int i = 0; i <= repeats; ++i) {
        Press(key, true);
    }
    Press(key, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        Press(*it, false);
    }
}

// The key presses the program was handed, taken until the queue stays empty a moment.
std::vector<platform::Event> KeysQueued() {
    std::vector<platform::Event> keys;
    while (platform::WaitForEventFor(300) != EventKind::None) {
        if (platform::CurrentEvent().kind == EventKind::KeyPressed) {
            keys.push_back(platform::CurrentEvent());
        }
    }
    return keys;
}

class Keys : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(platform::OpenWindow(kWindow, 600, 300, "Touches",
                                       platform::kWindowSystemMenu | platform::kWindowCentered),
                  kWindow);
        window_ = platform::win32::WindowHandle(kWindow);
        ASSERT_TRUE(platform::CreateReadOnlyField(43, 5, 10, 300, 20, "C:\\", 0));
        ASSERT_TRUE(platform::CreatePushButton(62, 5, 40, 80, 22, "Fermer"));
        ASSERT_TRUE(platform::CreatePushButton(63, 95, 40, 80, 22, "Autre"));
        SetForegroundWindow(window_);
        ASSERT_TRUE(win_toolkit::PumpUntil([&] { return GetForegroundWindow() == window_; }));
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        platform::CloseWindowById(kWindow);
        platform::DiscardPendingEvents();
    }
    HWND window_ = nullptr;
};

TEST_F(Keys, DeliveredStrokesArriveWithTheFocusedControlAndTheirModifiers) {
    platform::DeliverKeyStrokes(
        kWindow,
        {{Key::F5}, {Key::Delete, platform::kShift}, {Key::Enter, platform::kAlt}, {Key::Tab}});
    platform::FocusControl(43);
    ASSERT_EQ(platform::FocusedControl(), 43);
    struct Case {
        WORD key;
        std::vector<WORD> held;
        KeyStroke expected;
    };
    const Case cases[] = {
        {VK_F5, {}, {Key::F5}},
        {VK_DELETE, {VK_SHIFT}, {Key::Delete, platform::kShift}},
        {VK_RETURN, {VK_MENU}, {Key::Enter, platform::kAlt}},
        {VK_TAB, {}, {Key::Tab}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Type(c.key, c.held);
        const std::vector<platform::Event> keys = KeysQueued();
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].key, c.expected);
        EXPECT_EQ(keys[0].source, 43);
        EXPECT_EQ(keys[0].window, kWindow);
    }
    // Tab was the program's: the focus stayed.
    EXPECT_EQ(platform::FocusedControl(), 43);
}

TEST_F(Keys, AKeyHeldDownCountsOnceAndOtherStrokesAreNotThePrograms) {
    platform::DeliverKeyStrokes(kWindow, {{Key::F5}, {Key::Delete}});
    platform::FocusControl(62);
    Type(VK_F5, {}, 4);
    EXPECT_EQ(KeysQueued().size(), 1u);
    // Not asked for: F3, and Delete with Shift held.
    Type(VK_F3);
    Type(VK_DELETE, {VK_SHIFT});
    EXPECT_TRUE(KeysQueued().empty());
    // An empty list gives the window its keys back.
    platform::DeliverKeyStrokes(kWindow, {});
    Type(VK_F5);
    EXPECT_TRUE(KeysQueued().empty());
}

TEST_F(Keys, AControlKeepsTheStrokesItUsesItself) {
    platform::DeliverKeyStrokes(kWindow, {{Key::Enter}, {Key::F2}});
    platform::win32::SetKeyKeeper(platform::win32::ControlHandle(43),
                                  [](const KeyStroke& stroke) { return stroke.key == Key::Enter; });
    platform::FocusControl(43);
    Type(VK_RETURN);
    Type(VK_F2);
    const std::vector<platform::Event> keys = KeysQueued();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key.key, Key::F2);
    // Another control has no say in it.
    platform::FocusControl(62);
    Type(VK_RETURN);
    EXPECT_EQ(KeysQueued().size(), 1u);
}

TEST_F(Keys, TabMovesTheFocusAsInADialogWhenTheWindowLeavesItToTheSystem) {
    ASSERT_TRUE(platform::CreateContainer(51, 200, 100, 300, 100, 0));
    platform::BeginContainer(51);
    ASSERT_TRUE(platform::CreateHyperlink(54, 10, 10, 85, 20, "example.com", {238, 25, 30}));
    ASSERT_TRUE(platform::CreatePushButton(64, 10, 40, 80, 22, "Dedans"));
    platform::EndContainer();
    platform::FocusControl(62);
    // Through the buttons into the container, past the read-only field, and back.
    const int order[] = {63, 54, 64, 62};
    for (int expected : order) {
        Type(VK_TAB);
        ASSERT_TRUE(
            win_toolkit::PumpUntil([&] { return platform::FocusedControl() == expected; }, 2000))
            << "expected the focus on " << expected << ", it is on " << platform::FocusedControl();
    }
    Type(VK_TAB, {VK_SHIFT});
    EXPECT_TRUE(win_toolkit::PumpUntil([] { return platform::FocusedControl() == 64; }, 2000));
    EXPECT_TRUE(KeysQueued().empty());
}

TEST_F(Keys, TheFocusComesBackToItsControlWhenTheWindowIsActiveAgain) {
    platform::FocusControl(63);
    ASSERT_EQ(platform::FocusedControl(), 63);
    ASSERT_EQ(platform::OpenWindow(1, 200, 100, "Autre fenêtre", platform::kWindowSystemMenu), 1);
    ASSERT_TRUE(win_toolkit::PumpUntil(
        [] { return GetForegroundWindow() == platform::win32::WindowHandle(1); }));
    EXPECT_NE(platform::FocusedControl(), 63);
    platform::CloseWindowById(1);
    SetForegroundWindow(window_);
    EXPECT_TRUE(win_toolkit::PumpUntil([] { return platform::FocusedControl() == 63; }));
}

}  // namespace
