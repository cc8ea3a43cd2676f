// What program-level tests need from the toolkit beyond the platform's own interface: acting as
// the user would (a click, a close request, a drag of the splitter bar), running code inside a
// loop that is waiting, counting timer ticks, and reading a window's frame. In the program's
// own types, so that the tests run unchanged on each toolkit layer.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/keys.h"
#include "platform/types.h"

namespace testing_support {

// Holds the calling thread for `duration`, taking nothing in, as a worker in a call of a volume
// that stopped answering does: bounded, so that a program that waits for it fails its test
// instead of hanging it. Nothing ends it early; it orders nothing.
inline void HoldLikeAStuckCall(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// Runs `work` once the toolkit next delivers its events, from whichever loop is waiting.
void RunSoon(std::function<void()> work);

// Runs `work` once, `milliseconds` from now, unless destroyed first.
class Timeout {
public:
    Timeout(int milliseconds, std::function<void()> work);
    ~Timeout();
    Timeout(const Timeout&) = delete;
    Timeout& operator=(const Timeout&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Counts the ticks of a 1 ms timer of the user-interface thread while it lives; a tick needs
// that thread to deliver timer events.
class TickCounter {
public:
    TickCounter();
    ~TickCounter();
    TickCounter(const TickCounter&) = delete;
    TickCounter& operator=(const TickCounter&) = delete;
    int Ticks() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A left click on the control, pressed and released over it.
void ClickAsUser(int control);
// Asks the window to close as the window manager asks (close box, Alt+F4); false when the
// window stayed.
bool AskToCloseAsUser(int window);
// Drags the splitter's bar to `firstWidth` pixels from its left edge, as the user would.
void DragSplitterBar(int splitter, int firstWidth);

// Waits (bounded) until the window is the active one, which takes the keyboard; false when it
// did not become active.
bool WaitUntilActive(int window);
// A key pressed and released as the user presses it: it goes to the control that has the focus
// in the active window.
void PressKeyAsUser(const platform::KeyStroke& stroke);
// The key held down: its press, `repeats` presses repeated by the keyboard, then its release.
void HoldKeyAsUser(const platform::KeyStroke& stroke, int repeats);

// What a screen reader finds: one entry per object of the window's accessible tree, depth first
// (the window itself first), with the control it belongs to (-1 for none).
struct AccessibleNode {
    std::string role;
    std::string name;
    std::string description;
    int control = -1;
    int depth = 0;
};
std::vector<AccessibleNode> AccessibleTreeOf(int window);
// The items a file list's shown view offers a reader: its cells, row by row (the header's cells
// first where it has one), each with the row and column it stands for (-1 for a header).
struct AccessibleItem {
    int row = -1;
    int column = -1;
    std::string name;
    std::string description;
};
std::vector<AccessibleItem> AccessibleItemsOf(int list);
// The control's "press" as a screen reader's user chooses it; false when it offers none.
bool PressAsReader(int control);
// False where the system's accessibility shows readers less than the toolkit tells it (Wine's
// keeps no names or descriptions a program adds and has no objects for toolbars, status bars
// or list rows): the tests of what a reader finds cannot tell anything there.
bool ReadersSeeTheToolkit();

// Where a shown popup menu's top-left corner is, in the client coordinates of `window`.
platform::Geometry MenuAreaIn(int menu, int window);

// The window the control is shown in, -1 when none.
int WindowOfControl(int control);
// How many top-level windows are shown, the program's numbered ones and any other.
int ShownWindowCount();

struct WindowFrame {
    bool toolWindow = false;
    bool systemMenu = false;
    bool closeBox = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool fixedSize = false;
    bool owned = false;  // belongs to another window
    int x = 0;           // the frame's place and size on the screen
    int y = 0;
    int width = 0;
    int height = 0;
};
WindowFrame FrameOf(int window);
// The part of the primary screen that windows may take.
platform::Geometry ScreenWorkArea();

// ---- Tables, fields and buttons as the user drives them ------------------------------------

// Keys the program never takes for itself but its controls use, pressed and released as
// PressKeyAsUser presses its keys.
enum class ControlKey { Space, Up, Down, Left, Right, Home, End, LetterA };
void PressControlKeyAsUser(ControlKey key, unsigned modifiers = platform::kNoModifier);
// Types `text` into the control with the focus, character after character, as a keyboard
// types it.
void TypeAsUser(const std::string& text);

enum class MouseButton { Left, Right };
// A click on a table's row in sight (its first cell), with these modifiers held.
void ClickTableRowAsUser(int table, int row, MouseButton button = MouseButton::Left,
                         unsigned modifiers = platform::kNoModifier);
void DoubleClickTableRowAsUser(int table, int row);
// What the table's view shows: a cell's text, a column's title.
std::string TableCellShown(int table, int row, int column);
std::string TableColumnTitle(int table, int column);
// Whether the row, drawn as it is shown now, has text of (about) that colour.
bool TableRowShowsColour(int table, int row, platform::Rgb colour);

}  // namespace testing_support
