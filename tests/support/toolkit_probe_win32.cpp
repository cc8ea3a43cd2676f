// The toolkit probe on Win32: timers of the user-interface thread, which every loop of the
// layer and every modal loop of the system hands on; clicks and drags sent to the control as the
// mouse would send them; keys through the system's input queue, as a keyboard types them.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "platform/controls.h"
#include "platform/toolkit.h"
#include "platform/win32/layer.h"
#include "support/toolkit_probe.h"

namespace testing_support {
namespace {

// Thread timers: their WM_TIMER reaches the procedure from whichever loop takes it.
std::map<UINT_PTR, std::function<void()>>& Scheduled() {
    // Work that has not yet run, by timer number. A thread timer calls back on the thread that set
    // it, so the map needs no lock as long as one thread uses it.
    static std::map<UINT_PTR, std::function<void()>> scheduled;
    return scheduled;
}

void CALLBACK RunOnce(HWND, UINT, UINT_PTR timer, DWORD) {
    // A system timer repeats until it is killed. This comes before the work, which may run a loop
    // of its own in which the timer would fire again.
    KillTimer(nullptr, timer);
    const auto found = Scheduled().find(timer);
    // The entry is gone when a Timeout was destroyed while its WM_TIMER was already waiting in the
    // queue.
    if (found == Scheduled().end()) {
        return;
    }
    // Moved out and erased before the call, so the work may schedule more work, or destroy its own
    // Timeout, without touching the function that is running.
    const std::function<void()> work = std::move(found->second);
    Scheduled().erase(found);
    work();
}

// Without a window the system picks the timer's number itself. It is 0 on failure, and the work is
// then dropped. Storing the work after SetTimer is early enough, since the callback comes only
// through a message loop.
UINT_PTR Schedule(int milliseconds, std::function<void()> work) {
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(milliseconds), RunOnce);
    if (timer != 0) {
        Scheduled()[timer] = std::move(work);
    }
    return timer;
}

struct VirtualKey {
    platform::Key key;
    WORD code;
};

// The virtual-key code of a letter is its upper-case character, hence 'F' and 'V'.
constexpr VirtualKey kVirtualKeys[] = {
    {platform::Key::Enter, VK_RETURN},  {platform::Key::Escape, VK_ESCAPE},
    {platform::Key::Tab, VK_TAB},       {platform::Key::Backspace, VK_BACK},
    {platform::Key::Delete, VK_DELETE}, {platform::Key::Menu, VK_APPS},
    {platform::Key::F1, VK_F1},         {platform::Key::F2, VK_F2},
    {platform::Key::F3, VK_F3},         {platform::Key::F4, VK_F4},
    {platform::Key::F5, VK_F5},         {platform::Key::F6, VK_F6},
    {platform::Key::F7, VK_F7},         {platform::Key::F8, VK_F8},
    {platform::Key::F9, VK_F9},         {platform::Key::F10, VK_F10},
    {platform::Key::F11, VK_F11},       {platform::Key::F12, VK_F12},
    {platform::Key::LetterF, 'F'},      {platform::Key::LetterV, 'V'},
};

// Keys whose scan codes sit in the extended part of the keyboard.
bool IsExtended(WORD code) {
    // The arrows, Home, End and Delete share their scan codes with keys of the numeric keypad; the
    // extended flag is what tells them apart.
    return code == VK_DELETE || code == VK_APPS || code == VK_UP || code == VK_DOWN ||
           code == VK_LEFT || code == VK_RIGHT || code == VK_HOME || code == VK_END;
}

INPUT KeyInput(WORD code, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    // This mapping gives the scan code without its extended prefix, so the flag below has to carry
    // that.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags =
        (release ? KEYEVENTF_KEYUP : 0u) | (IsExtended(code) ? KEYEVENTF_EXTENDEDKEY : 0u);
    return input;
}

// Handles what the keyboard put into the queue, bounded.
void HandleQueuedInput() {
    // Two seconds at most, so that input which keeps arriving cannot hold the caller here for
    // good.
    const ULONGLONG deadline = GetTickCount64() + 2000;
    do {
        // Handled at least once before the queue is asked. The high word of GetQueueStatus tells
        // what is in the queue now; the low word, masked off, tells only what has been added since
        // the last look.
        platform::ProcessPendingToolkitEvents();
    } while ((GetQueueStatus(QS_INPUT) & 0xFFFF0000u) != 0 && GetTickCount64() < deadline);
    // One more pass for messages that handling the last input has posted.
    platform::ProcessPendingToolkitEvents();
}

LPARAM PointParameter(int x, int y) {
    // Each coordinate fills 16 bits and keeps its sign: -5 is stored as 0xFFFB and is read back as
    // -5.
    return MAKELPARAM(static_cast<short>(x), static_cast<short>(y));
}

// A press, a move and a release at these client points, as the mouse sends them.
void MouseStroke(HWND control, POINT pressAt, POINT releaseAt) {
    // SendMessageW returns only when the control has handled the message, so each step is finished
    // before the next. The real mouse pointer stays where it is.
    SendMessageW(control, WM_MOUSEMOVE, 0, PointParameter(pressAt.x, pressAt.y));
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, PointParameter(pressAt.x, pressAt.y));
    // MK_LBUTTON says that the button is still down, which makes this move a drag. For a click
    // both points are the same.
    SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, PointParameter(releaseAt.x, releaseAt.y));
    SendMessageW(control, WM_LBUTTONUP, 0, PointParameter(releaseAt.x, releaseAt.y));
}

RECT PlaceInParent(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    // A null source means screen coordinates. The rectangle is passed as its two corner points,
    // hence the count of 2.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool IsShownTopWindowOfThisThread(HWND window) {
    // The desktop holds the windows of every program; the thread check leaves those of the calling
    // thread.
    return IsWindowVisible(window) &&
           GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

std::vector<HWND> ShownTopWindows() {
    std::vector<HWND> shown;
    // Goes from the topmost window down, so the result is in stacking order.
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsShownTopWindowOfThisThread(window)) {
            shown.push_back(window);
        }
    }
    return shown;
}

}  // namespace

void RunSoon(std::function<void()> work) {
    // The timer's number is not kept, so this work cannot be called off.
    Schedule(0, std::move(work));
}

struct Timeout::State {
    UINT_PTR timer = 0;
};

Timeout::Timeout(int milliseconds, std::function<void()> work) : state_(new State) {
    state_->timer = Schedule(milliseconds, std::move(work));
}

Timeout::~Timeout() {
    // Both steps are needed: killing the timer does not take back a WM_TIMER already in the queue,
    // and with the entry erased RunOnce finds nothing to run.
    KillTimer(nullptr, state_->timer);
    Scheduled().erase(state_->timer);
}

struct TickCounter::State {
    UINT_PTR timer = 0;
};

namespace {
// Kept by timer number because the callback is handed that number and no pointer to its counter.
std::map<UINT_PTR, int>& TickCounts() {
    static std::map<UINT_PTR, int> counts;
    return counts;
}

void CALLBACK CountTick(HWND, UINT, UINT_PTR timer, DWORD) {
    ++TickCounts()[timer];
}
}  // namespace

TickCounter::TickCounter() : state_(new State) {
    // The system raises so short an interval to its own minimum, 10 milliseconds, so ticks come
    // more slowly than the 1 suggests.
    state_->timer = SetTimer(nullptr, 0, 1, CountTick);
    TickCounts()[state_->timer] = 0;
}

TickCounter::~TickCounter() {
    KillTimer(nullptr, state_->timer);
    TickCounts().erase(state_->timer);
}

int TickCounter::Ticks() const {
    const auto found = TickCounts().find(state_->timer);
    return found == TickCounts().end() ? 0 : found->second;
}

void ClickAsUser(int control) {
    HWND window = platform::win32::ControlHandle(control);
    RECT area{};
    if (window == nullptr || !GetClientRect(window, &area)) {
        return;
    }
    // A client area starts at (0, 0), so its right and bottom edges are its width and height.
    const POINT centre{area.right / 2, area.bottom / 2};
    MouseStroke(window, centre, centre);
}

bool AskToCloseAsUser(int window) {
    HWND top = platform::win32::WindowHandle(window);
    if (top == nullptr) {
        return false;
    }
    // The command the window's close box gives. It is sent and not posted, so the window has
    // answered it by the next line.
    SendMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    // True only if the window was destroyed; one that refuses, or merely hides, gives false.
    return IsWindow(top) == FALSE;
}

void DragSplitterBar(int splitter, int firstWidth) {
    HWND bar = platform::win32::ControlHandle(splitter);
    RECT area{};
    if (bar == nullptr || !GetClientRect(bar, &area)) {
        return;
    }
    // The bar starts where the first child, the one at the left edge, ends.
    int barLeft = 0;
    for (HWND child = GetWindow(bar, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT place = PlaceInParent(child);
        // Children are placed relative to the splitter, so the first one has its left edge at 0
        // and its right edge is where the bar begins.
        if (place.left == 0) {
            barLeft = place.right;
        }
    }
    // Takes the bar by its middle and adds the same offset at both ends, so the bar's left edge
    // lands on firstWidth. With a bar 6 wide at 200 and a firstWidth of 300, the drag goes from
    // 203 to 303.
    const int grab = platform::kSplitterBarWidth / 2;
    MouseStroke(bar, {barLeft + grab, area.bottom / 2}, {firstWidth + grab, area.bottom / 2});
}

bool WaitUntilActive(int window) {
    HWND top = platform::win32::WindowHandle(window);
    const ULONGLONG deadline = GetTickCount64() + 5000;
    // GetActiveWindow answers for the calling thread's own windows, and the answer changes only as
    // messages are handled, hence the handling in the loop.
    while (top != nullptr && GetActiveWindow() != top) {
        if (GetTickCount64() >= deadline) {
            return false;
        }
        // Sleeps until something arrives, but for 10 milliseconds at most, so the deadline is
        // looked at regularly. The last flag also wakes it for input already waiting in the queue.
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        platform::ProcessPendingToolkitEvents();
    }
    return top != nullptr;
}

void PressKeyAsUser(const platform::KeyStroke& stroke) {
    HoldKeyAsUser(stroke, 0);
}

// Builds the whole stroke first and sends it at once. Shift, Control and F with 2 repeats make 8
// inputs: two modifiers down, F down three times, F up, two modifiers up.
void HoldKeyAsUser(const platform::KeyStroke& stroke, int repeats) {
    const auto* known = std::find_if(std::begin(kVirtualKeys), std::end(kVirtualKeys),
                                     [&](const VirtualKey& k) { return k.key == stroke.key; });
    if (known == std::end(kVirtualKeys)) {
        return;
    }
    std::vector<WORD> held;
    if (stroke.modifiers & platform::kShift) {
        held.push_back(VK_SHIFT);
    }
    if (stroke.modifiers & platform::kControl) {
        held.push_back(VK_CONTROL);
    }
    if (stroke.modifiers & platform::kAlt) {
        held.push_back(VK_MENU);
    }
    std::vector<INPUT> inputs;
    for (const WORD modifier : held) {
        inputs.push_back(KeyInput(modifier, false));
    }
    // A key held down: the keyboard repeats its press until it is let go.
    for (int i = 0; i <= repeats; ++i) {
        inputs.push_back(KeyInput(known->code, false));
    }
    inputs.push_back(KeyInput(known->code, true));
    // Let go in the reverse order, so the modifiers enclose the key as they do under a hand.
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) {
        inputs.push_back(KeyInput(*modifier, true));
    }
    // One call keeps the inputs together: no other keyboard or mouse input can come in between.
    // They go to whichever window has the keyboard, so the window under test must be active.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    HandleQueuedInput();
}

namespace {

// The system's popup menus are windows of this class.
std::optional<platform::Geometry> ShownMenuIn(HWND top) {
    for (HWND shown : ShownTopWindows()) {
        wchar_t name[16] = {};
        // A longer class name is cut to 15 characters and still ends in a null, so it cannot be
        // mistaken for the menu's.
        GetClassNameW(shown, name, 16);
        if (std::wstring(name) == L"#32768") {
            RECT place{};
            GetWindowRect(shown, &place);
            // From the screen to the inside of `top`, both corners at once.
            MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&place), 2);
            return platform::Geometry{place.left, place.top, place.right - place.left,
                                      place.bottom - place.top};
        }
    }
    return std::nullopt;
}

// Where the menu came up, as seen from inside its own loop.
struct MenuMeasure {
    // The window in whose coordinates the menu is measured.
    HWND top = nullptr;
    // Empty until a menu has been seen; MenuAreaIn waits for it to be filled.
    std::optional<platform::Geometry> area;
};
// A timer callback takes no argument of the caller's, so the measure is reached through this
// pointer. It is set only while MenuAreaIn waits.
MenuMeasure* gMeasure = nullptr;

void CALLBACK MeasureMenu(HWND, UINT, UINT_PTR, DWORD) {
    // Ticks go on after the menu has been measured; the first measure is kept.
    if (gMeasure != nullptr && !gMeasure->area) {
        gMeasure->area = ShownMenuIn(gMeasure->top);
        if (gMeasure->area) {
            // Closing the menu ends its loop, which lets the call that opened it return to
            // MenuAreaIn.
            EndMenu();
        }
    }
}

}  // namespace

// A popup menu of the system, once up, runs a loop of its own until it closes: it is asked up,
// measured by a timer inside that loop, and closed again, so that this call returns.
platform::Geometry MenuAreaIn(int, int window) {
    HWND top = platform::win32::WindowHandle(window);
    if (top == nullptr) {
        return {};
    }
    // A menu that is already up is measured at once and left open.
    if (const auto shown = ShownMenuIn(top)) {
        return *shown;
    }
    MenuMeasure measure{top, std::nullopt};
    gMeasure = &measure;
    // Set before any event is handled, because handling one may open the menu and not return until
    // it closes. Only this timer still reaches the probe then.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, MeasureMenu);
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (!measure.area && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        platform::ProcessPendingToolkitEvents();
    }
    // The timer goes first, then the pointer to the local measure. A tick still in the queue finds
    // null and does nothing.
    KillTimer(nullptr, timer);
    gMeasure = nullptr;
    // All zeros when no menu came up within the five seconds.
    return measure.area.value_or(platform::Geometry{});
}

int WindowOfControl(int control) {
    HWND window = platform::win32::ControlHandle(control);
    // GA_ROOT climbs through parents but not owners, so a control in a dialog gives the dialog and
    // not the window behind it.
    return window == nullptr ? -1 : platform::win32::WindowNumberOf(GetAncestor(window, GA_ROOT));
}

int ShownWindowCount() {
    return static_cast<int>(ShownTopWindows().size());
}

WindowFrame FrameOf(int window) {
    HWND top = platform::win32::WindowHandle(window);
    if (top == nullptr) {
        return {};
    }
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(top, GWL_STYLE));
    const auto extended = static_cast<DWORD>(GetWindowLongPtrW(top, GWL_EXSTYLE));
    RECT place{};
    // The outer rectangle on the screen, with title bar and borders, so width and height below
    // include them.
    GetWindowRect(top, &place);
    WindowFrame frame;
    frame.toolWindow = (extended & WS_EX_TOOLWINDOW) != 0;
    frame.systemMenu = (style & WS_SYSMENU) != 0;
    // The box can be barred by the window's class as well as by its style. Without a system menu
    // the title bar shows no boxes, so all three depend on it.
    frame.closeBox = frame.systemMenu && (GetClassLongPtrW(top, GCL_STYLE) & CS_NOCLOSE) == 0;
    frame.minimizeBox = frame.systemMenu && (style & WS_MINIMIZEBOX) != 0;
    frame.maximizeBox = frame.systemMenu && (style & WS_MAXIMIZEBOX) != 0;
    // WS_THICKFRAME is the border by which a window is resized.
    frame.fixedSize = (style & WS_THICKFRAME) == 0;
    frame.owned = GetWindow(top, GW_OWNER) != nullptr;
    frame.x = place.left;
    frame.y = place.top;
    frame.width = place.right - place.left;
    frame.height = place.bottom - place.top;
    return frame;
}

platform::Geometry ScreenWorkArea() {
    RECT area{};
    // The part of the primary screen that is not covered by the task bar.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

namespace {

std::vector<WORD> ModifierKeys(unsigned modifiers) {
    std::vector<WORD> held;
    if (modifiers & platform::kShift) {
        held.push_back(VK_SHIFT);
    }
    if (modifiers & platform::kControl) {
        held.push_back(VK_CONTROL);
    }
    if (modifiers & platform::kAlt) {
        held.push_back(VK_MENU);
    }
    return held;
}

// The modifiers pressed, `inputs` sent between, the modifiers released; then handled.
void SendWithModifiers(unsigned modifiers, const std::vector<INPUT>& between) {
    const std::vector<WORD> held = ModifierKeys(modifiers);
    std::vector<INPUT> inputs;
    for (const WORD modifier : held) {
        inputs.push_back(KeyInput(modifier, false));
    }
    inputs.insert(inputs.end(), between.begin(), between.end());
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) {
        inputs.push_back(KeyInput(*modifier, true));
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    HandleQueuedInput();
}

// Carries no position, so the button acts wherever the pointer is. PointAtRow has to come first.
INPUT MouseInput(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

HWND TableList(int table) {
    return platform::win32::ControlHandle(table);
}

RECT RowArea(HWND list, int row) {
    RECT area{};
    // LVIR_BOUNDS takes in the whole row with all its columns, in the list's client coordinates.
    ListView_GetItemRect(list, row, &area, LVIR_BOUNDS);
    return area;
}

// The mouse over the middle of the row's first cell, on the screen.
void PointAtRow(HWND list, int row) {
    RECT label{};
    ListView_GetItemRect(list, row, &label, LVIR_LABEL);
    POINT centre{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    // The list answers in its own coordinates while SetCursorPos takes those of the screen.
    ClientToScreen(list, &centre);
    SetCursorPos(centre.x, centre.y);
}

}  // namespace

void PressControlKeyAsUser(ControlKey key, unsigned modifiers) {
    // Indexed by the value of ControlKey, so this order must follow the order of that enum.
    constexpr WORD kCodes[] = {VK_SPACE, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, 'A'};
    const WORD code = kCodes[static_cast<int>(key)];
    SendWithModifiers(modifiers, {KeyInput(code, false), KeyInput(code, true)});
}

void TypeAsUser(const std::string& text) {
    // Each UTF-16 unit as the keyboard's own character, one after the other.
    for (const wchar_t unit : platform::win32::WideText(text)) {
        // With KEYEVENTF_UNICODE the character travels in wScan, and wVk has to stay 0. A
        // character beyond 16 bits goes as its two surrogates, each with a press and a release.
        INPUT press{};
        press.type = INPUT_KEYBOARD;
        press.ki.wScan = unit;
        press.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT release = press;
        release.ki.dwFlags |= KEYEVENTF_KEYUP;
        // Each unit is handled before the next is sent, so one that moves the focus sends the rest
        // to the new place.
        SendWithModifiers(platform::kNoModifier, {press, release});
    }
}

void ClickTableRowAsUser(int table, int row, MouseButton button, unsigned modifiers) {
    HWND list = TableList(table);
    if (list == nullptr) {
        return;
    }
    PointAtRow(list, row);
    const bool left = button == MouseButton::Left;
    SendWithModifiers(modifiers, {MouseInput(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN),
                                  MouseInput(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP)});
}

void DoubleClickTableRowAsUser(int table, int row) {
    HWND list = TableList(table);
    if (list == nullptr) {
        return;
    }
    PointAtRow(list, row);
    // Both clicks leave in one call and at one point, well within the time and distance in which
    // the system takes them for a double click.
    SendWithModifiers(platform::kNoModifier,
                      {MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP),
                       MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)});
}

std::string TableCellShown(int table, int row, int column) {
    // Zeroed, so the text is empty if the list is missing or does not answer. At most 511
    // characters fit; longer text is cut.
    wchar_t text[512] = {};
    ListView_GetItemText(TableList(table), row, column, text, 512);
    return platform::win32::Utf8(text);
}

std::string TableColumnTitle(int table, int column) {
    wchar_t text[256] = {};
    LVCOLUMNW settings{};
    // The mask names the fields that count: only the text is asked for, into the buffer given
    // below.
    settings.mask = LVCF_TEXT;
    settings.pszText = text;
    settings.cchTextMax = 256;
    ListView_GetColumn(TableList(table), column, &settings);
    return platform::win32::Utf8(text);
}

bool TableRowShowsColour(int table, int row, platform::Rgb colour) {
    HWND list = TableList(table);
    RECT client{};
    if (list == nullptr || !GetClientRect(list, &client)) {
        return false;
    }
    // The list drawn into a picture of its own, as it draws itself on the screen.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = client.right;
    // A negative height puts the top row first in memory, so y counts downwards as it does in
    // client coordinates.
    format.bmiHeader.biHeight = -client.bottom;
    format.bmiHeader.biPlanes = 1;
    // Four bytes a pixel leave no padding at the end of a row, so the pixels can be indexed as one
    // plain array.
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, picture);
    // Asks the list to paint its client area and background into this picture, so windows lying
    // over it do not show.
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    // GDI may hold drawing calls back in a batch; they must be carried out before the pixels are
    // read straight from memory.
    GdiFlush();
    const RECT area = RowArea(list, row);
    bool found = false;
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    // Cut to the client area, since a row scrolled partly out of view reaches beyond the picture:
    // a top of -5 starts at 0.
    for (int y = std::max<LONG>(area.top, 0); !found && y < std::min(area.bottom, client.bottom);
         ++y) {
        for (int x = std::max<LONG>(area.left, 0); x < std::min(area.right, client.right); ++x) {
            // In a picture 300 wide, the point (10, 2) is pixel 2 * 300 + 10 = 610.
            const std::uint32_t pixel = pixels[y * client.right + x];
            // Blue sits in the lowest byte, then green, then red: 0x00FF8000 gives red 255, green
            // 128 and blue 0.
            const int red = static_cast<int>((pixel >> 16) & 0xFF);
            const int green = static_cast<int>((pixel >> 8) & 0xFF);
            const int blue = static_cast<int>(pixel & 0xFF);
            // Smoothed glyphs blend into the background: the core of a stroke keeps the colour.
            if (std::abs(red - colour.r) + std::abs(green - colour.g) + std::abs(blue - colour.b) <
                48) {
                found = true;
                break;
            }
        }
    }
    // The picture must be out of the device context before it is deleted, because GDI does not
    // delete a bitmap that is still selected.
    SelectObject(dc, previous);
    DeleteObject(picture);
    DeleteDC(dc);
    return found;
}

}  // namespace testing_support
