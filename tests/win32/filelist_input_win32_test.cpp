// The Windows file list as the user drives it with the system's own pointer and keys: a double
// click or Enter opens a folder row, Backspace goes up, a right click and a drag are reported,
// typing a name jumps to its row.
#include <algorithm>

#include "win32/filelist_win32_fixture.h"

namespace {

using namespace filelist_win32_test;
using platform::ControlEventType;
using platform::EventKind;

using FileListInput = FileListFixture;

// The mouse as the user moves and presses it, at a point of `window`'s client area.
void MouseTo(HWND window, POINT point) {
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
}

void MouseButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void Press(DWORD down, DWORD up, int times = 1) {
    for (int i = 0; i < times; ++i) {
        MouseButton(down);
        MouseButton(up);
    }
}

POINT RowCentre(int row) {
    RECT area{};
    ListView_GetItemRect(FileListFixture::List(), row, &area, LVIR_LABEL);
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

// The keys as the system delivers them to the focused list.
void Key(WORD key) {
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

void Focus() {
    HWND window = platform::win32::WindowHandle(kWindow);
    SetForegroundWindow(window);
    platform::FocusControl(kList);
    win_toolkit::PumpUntil([] { return GetFocus() == FileListFixture::List(); }, 2000);
}

TEST_F(FileListInput, DoubleClickOnAFolderOpensItAndReportsChange) {
    MixedFolder(tree_);
    tree_.MakeFile("Alpha/dedans.txt");
    Create(tree_.Root());
    Focus();
    MouseTo(List(), RowCentre(RowOf("Alpha")));
    Press(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2);
    ASSERT_TRUE(win_toolkit::PumpUntil(
        [&] { return platform::FileListFolder(kList) == tree_.Path("Alpha/"); }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dedans.txt"}));
    const auto events = TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, ControlEventType::Change) << "reported after it opened";
    EXPECT_EQ(events.back().window, kWindow);

    // A double click on a file is only reported.
    MouseTo(List(), RowCentre(1));
    Press(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2);
    ASSERT_TRUE(WaitForReport(ControlEventType::LeftDoubleClick, 5000));
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Path("Alpha/"));
}

TEST_F(FileListInput, EnterOnAFolderOpensItBackspaceGoesUpFromARootToTheDrives) {
    tree_.MakeFile("sub/dedans.txt");
    Create(tree_.Root());
    Focus();
    platform::SetFileListRowSelected(kList, RowOf("sub"), true);
    TakeEvents();
    // The window hands Enter to the program, but not on a folder row, which the list opens.
    platform::DeliverKeyStrokes(kWindow, {{platform::Key::Enter, platform::kNoModifier}});
    Key(VK_RETURN);
    ASSERT_TRUE(win_toolkit::PumpUntil(
        [&] { return platform::FileListFolder(kList) == tree_.Path("sub/"); }));
    auto events = TakeEvents();
    EXPECT_EQ(Count(events, ControlEventType::Change), 1);
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const platform::Event& e) {
        return e.kind == EventKind::KeyPressed;
    }));

    // On a file row, Enter goes to the program.
    platform::SetFileListRowSelected(kList, RowOf("dedans.txt"), true);
    TakeEvents();
    Key(VK_RETURN);
    ASSERT_TRUE(win_toolkit::PumpUntil([] { return platform::HasPendingEvents(); }));
    events = TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EventKind::KeyPressed);
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Path("sub/"));
    platform::DeliverKeyStrokes(kWindow, {});

    Key(VK_BACK);
    ASSERT_TRUE(
        win_toolkit::PumpUntil([&] { return platform::FileListFolder(kList) == tree_.Root(); }));
    EXPECT_GE(Count(TakeEvents(), ControlEventType::Change), 1);

    platform::SetFileListFolder(kList, "C:\\");
    Key(VK_BACK);
    ASSERT_TRUE(win_toolkit::PumpUntil([] { return platform::FileListFolder(kList).empty(); }));
    EXPECT_EQ(Names(), platform::DriveRoots());
    // And a drive row opens the drive.
    platform::SetFileListRowSelected(kList, RowOf("C:\\"), true);
    Key(VK_RETURN);
    ASSERT_TRUE(win_toolkit::PumpUntil([] { return platform::FileListFolder(kList) == "C:\\"; }));
    EXPECT_EQ(Names().front(), "..");
}

TEST_F(FileListInput, RightClickSelectsTheRowUnderTheMouseAndReports) {
    MixedFolder(tree_);
    Create(tree_.Root());
    Focus();
    platform::SetFileListRowSelected(kList, RowOf("beta"), true);
    TakeEvents();
    MouseTo(List(), RowCentre(RowOf("zeta.txt")));
    Press(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    std::vector<platform::Event> seen;
    ASSERT_TRUE(WaitForReport(ControlEventType::RightClick, 5000, &seen));
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("zeta.txt"));
    EXPECT_GE(Count(seen, ControlEventType::Change), 1);
    // The row clicked has the focus: the keyboard's menu key opens the menu there, not over
    // the whole list.
    EXPECT_LT(platform::FileListFocusedRowArea(kList).height,
              platform::ControlGeometry(kList).height / 4);
}

TEST_F(FileListInput, TypingANameJumpsToItsRow) {
    MixedFolder(tree_);
    Create(tree_.Root());
    Focus();
    Key('G');
    ASSERT_TRUE(win_toolkit::PumpUntil([&] { return FocusedRow() == RowOf("Gamma.txt"); }));
    EXPECT_TRUE(IsSelected(RowOf("Gamma.txt")));
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("Gamma.txt"));
    EXPECT_GE(Count(TakeEvents(), ControlEventType::Change), 1);
}

TEST_F(FileListInput, DraggingSelectedRowsReportsADragStart) {
    MixedFolder(tree_);
    Create(tree_.Root());
    Focus();
    platform::SetFileListRowSelected(kList, RowOf("zeta.txt"), true);
    TakeEvents();
    MouseTo(List(), RowCentre(RowOf("zeta.txt")));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    // Once the press was taken from the queue, the list follows the mouse.
    ASSERT_TRUE(win_toolkit::PumpUntil([] { return GetKeyState(VK_LBUTTON) < 0; }));
    POINT away = RowCentre(RowOf("Alpha"));
    away.x += 40;
    MouseTo(List(), away);
    std::vector<platform::Event> seen;
    const bool started = WaitForReport(ControlEventType::DragStart, 5000, &seen);
    MouseButton(MOUSEEVENTF_LEFTUP);
    win_toolkit::PumpUntil([] { return GetKeyState(VK_LBUTTON) >= 0; });
    ASSERT_TRUE(started);
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("zeta.txt"))
        << "the rows dragged are the selected ones";
}

// Ctrl held while `key` is pressed, as the user types it.
void ControlKey(WORD key) {
    INPUT inputs[4]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
    }
    inputs[0].ki.wVk = VK_CONTROL;
    inputs[1].ki.wVk = key;
    inputs[2].ki.wVk = key;
    inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
    inputs[3].ki.wVk = VK_CONTROL;
    inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, inputs, sizeof(INPUT));
}

bool AllSelected() {
    for (int row = 0; row < platform::FileListRowCount(kList); ++row) {
        if ((platform::FileListRowState(kList, row) & platform::kItemSelected) == 0) {
            return false;
        }
    }
    return true;
}

TEST_F(FileListInput, ControlASelectsEveryRowTheParentRowToo) {
    MixedFolder(tree_);
    Create(tree_.Root());
    Focus();
    TakeEvents();
    ControlKey('A');
    ASSERT_TRUE(win_toolkit::PumpUntil(AllSelected));
    EXPECT_TRUE(IsSelected(0)) << "the control shows it too";
    EXPECT_TRUE(IsSelected(Shown() - 1));
    const auto events = TakeEvents();
    EXPECT_GE(Count(events, ControlEventType::Change), 1);
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const platform::Event& e) {
        return e.kind == EventKind::KeyPressed;
    }));
}

// As in the lists of the desktops: the keyboard's focus puts the row focus on "..", which
// stays unselected, and the arrows go on from there.
TEST_F(FileListInput, TheFocusComesOnTheParentRowAndTheArrowsGoOnFromIt) {
    MixedFolder(tree_);
    Create(tree_.Root());
    ASSERT_EQ(FocusedRow(), -1);
    Focus();
    EXPECT_EQ(FocusedRow(), 0);
    EXPECT_FALSE(IsSelected(0));
    EXPECT_EQ(Count(TakeEvents(), ControlEventType::Change), 0) << "not the user's change";
    Key(VK_DOWN);
    ASSERT_TRUE(win_toolkit::PumpUntil([] { return FocusedRow() == 1; }));
    EXPECT_TRUE(IsSelected(1));
    EXPECT_FALSE(IsSelected(0));
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), 1);
}

}  // namespace
