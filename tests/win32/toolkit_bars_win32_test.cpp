// The status bar, the toolbar and the popup menus as the system holds them: SB_GETPARTS and
// SB_GETTEXTW, TB_GETBUTTON and TB_ISBUTTONCHECKED, GetMenuItemInfoW, and what the menus draw.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/images.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "platform/toolkit.h"
#include "platform/win32/layer.h"
#include "platform/windows.h"
#include "win32/support/win_toolkit.h"

namespace {

using platform::EventKind;
using win_toolkit::PlaceOf;

// Zero is an ordinary window id here: OpenWindow is expected to return the id it was given, not a
// success flag.
constexpr int kWindow = 0;
constexpr int kStatusBar = 50;
constexpr unsigned kMainFrame = platform::kWindowSystemMenu | platform::kWindowMinimizeBox |
                                platform::kWindowMaximizeBox | platform::kWindowSizeable;

platform::ImageHandle Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        // Four bytes per pixel in the order red, green, blue, alpha; 255 makes every pixel opaque,
        // so a clear pixel found later comes from the layer's own placement.
        rgba.insert(rgba.end(), {r, g, b, 255});
    }
    return platform::CreateImageFromRgba(width, height, rgba.data());
}

HWND ChildOfClass(HWND parent, const wchar_t* name) {
    return FindWindowExW(parent, nullptr, name, nullptr);
}

// The pixels of an icon as 0xAARRGGBB, rows from the top.
std::vector<std::uint32_t> PixelsOf(HICON icon, int size) {
    // GetIconInfo hands over copies of the colour and mask bitmaps, which the caller owns; both
    // are deleted below.
    ICONINFO parts{};
    GetIconInfo(icon, &parts);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    // A negative height asks for rows from the top. Without it, index 0 would be the bottom-left
    // pixel and the row checks on the toolbar's pictures would be upside down.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, parts.hbmColor, 0, size, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    return pixels;
}

// Opens the main window with a client area of 1014 x 620 before each test and closes it
// afterwards. The events caused by opening and closing are discarded, so a test that counts events
// sees its own and none left by the test before it. The arithmetic in the status bar tests starts
// from this size.
class Bars : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(platform::OpenWindow(kWindow, 1014, 620, "Barres", kMainFrame), kWindow);
        window_ = platform::win32::WindowHandle(kWindow);
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        platform::CloseWindowById(kWindow);
        platform::DiscardPendingEvents();
    }
    HWND window_ = nullptr;
};

// ---- Status bar -----------------------------------------------------------------------------

std::vector<int> RightEdges(HWND bar) {
    // The first call, with a count of 0, returns the number of parts; the second fills that many
    // right edges. They are distances from the bar's left side, not widths: fields of 25 and 150
    // give 25 and 175.
    std::vector<int> edges(static_cast<std::size_t>(SendMessageW(bar, SB_GETPARTS, 0, 0)));
    SendMessageW(bar, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    return edges;
}

std::wstring PartText(HWND bar, int part, bool* raised = nullptr) {
    // The answer packs two values: the text's length in the low word and the drawing type in the
    // high word. The length leaves out the terminator, which SB_GETTEXTW does write, so the buffer
    // has one more place and is cut back afterwards.
    const LRESULT described = SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0);
    std::wstring text(LOWORD(described) + 1, L'\0');
    SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(described));
    // The raised flag is accepted at its own position or shifted down by eight bits, so SBT_POPOUT
    // (0x0200) is also recognised as 0x02.
    if (raised != nullptr) {
        *raised =
            (HIWORD(described) & (SBT_POPOUT >> 8)) != 0 || (HIWORD(described) & SBT_POPOUT) != 0;
    }
    return text;
}

// Three fixed fields take 25 + 150 + 25 = 200 pixels and two share the rest, which is where the
// 200 in the tests' sums comes from. A failed assertion here leaves this helper but not the
// calling test.
void BuildMainStatusBar(platform::ImageHandle left, platform::ImageHandle right) {
    ASSERT_TRUE(platform::CreateStatusBar(kStatusBar, kWindow));
    for (int width : {25, 150, platform::kSharedWidth, platform::kSharedWidth, 25}) {
        platform::AddStatusField(kStatusBar, width);
    }
    platform::SetStatusFieldImage(kStatusBar, 0, left);
    platform::SetStatusFieldText(kStatusBar, 1, "Korvel Vireo", platform::kFieldRaised);
    platform::SetStatusFieldText(kStatusBar, 2, "", platform::kFieldRaised);
    platform::SetStatusFieldText(kStatusBar, 3, "Korvel © 2009-2024",
                                 platform::kFieldRaised | platform::kFieldRight);
    platform::SetStatusFieldImage(kStatusBar, 4, right);
}

TEST_F(Bars, TheStatusBarsFieldsAreFixedOrShareWhatTheGripLeaves) {
    const platform::ImageHandle left = Solid(16, 16, 0, 0, 255);
    const platform::ImageHandle right = Solid(16, 16, 0, 0, 0);
    BuildMainStatusBar(left, right);
    HWND bar = ChildOfClass(window_, STATUSCLASSNAMEW);
    ASSERT_NE(bar, nullptr);
    const RECT place = PlaceOf(bar);
    EXPECT_EQ(place.top, 620 - platform::kStatusBarHeight);
    EXPECT_EQ(place.bottom, 620);
    EXPECT_EQ(place.right - place.left, 1014);
    EXPECT_NE(GetWindowLongW(bar, GWL_STYLE) & SBARS_SIZEGRIP, 0);

    // (1014 - 200 - the 22-pixel grip) / 2 for each shared field.
    const int shared = (1014 - 200 - 22) / 2;
    // With 1014 pixels a shared field gets 792 / 2 = 396, so the edges are 25, 175, 571, 967 and
    // 992. The last one stops 22 pixels short of the bar's right side, which is the grip's room.
    EXPECT_EQ(RightEdges(bar),
              (std::vector<int>{25, 175, 175 + shared, 175 + 2 * shared, 200 + 2 * shared}));
    EXPECT_EQ(platform::StatusFieldWidth(kStatusBar, 2), shared);
    EXPECT_EQ(platform::StatusFieldCount(kStatusBar), 5);

    bool raised = false;
    EXPECT_EQ(PartText(bar, 1, &raised), L"Korvel Vireo");
    EXPECT_TRUE(raised);
    // Right-aligned the system's way.
    EXPECT_EQ(PartText(bar, 3), L"\t\tKorvel © 2009-2024");
    // The layer gives back the text as it was set, without the two tabs the system needs in front
    // of it for right alignment.
    EXPECT_EQ(platform::StatusFieldText(kStatusBar, 3), "Korvel © 2009-2024");
    // Field 0 was given a picture and no raised text, so it shows the flag's other state.
    PartText(bar, 0, &raised);
    EXPECT_FALSE(raised);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(bar, SB_GETICON, 0, 0)),
              platform::win32::IconOf(left));
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(bar, SB_GETICON, 4, 0)),
              platform::win32::IconOf(right));
    EXPECT_EQ(platform::StatusFieldImage(kStatusBar, 4), right);

    // The status message field, written later by the file operations.
    platform::SetStatusFieldText(kStatusBar, 2, "Déplacement terminé", platform::kFieldRaised);
    EXPECT_EQ(PartText(bar, 2), L"Déplacement terminé");
}

TEST_F(Bars, TheStatusBarFollowsTheWindowAndLosesItsGripWhenMaximised) {
    // The pictures play no part in the widths, so none are given.
    BuildMainStatusBar(0, 0);
    HWND bar = ChildOfClass(window_, STATUSCLASSNAMEW);
    platform::ResizeWindowClient(kWindow, 1200, 700);
    RECT place = PlaceOf(bar);
    EXPECT_EQ(place.top, 700 - platform::kStatusBarHeight);
    EXPECT_EQ(place.right - place.left, 1200);
    // (1200 - 222) / 2 = 489: the shared fields take up the new width, while the fixed ones and
    // the grip keep theirs.
    EXPECT_EQ(platform::StatusFieldWidth(kStatusBar, 3), (1200 - 200 - 22) / 2);

    platform::MaximizeWindowById(kWindow);
    const int width = platform::WindowClientWidth(kWindow);
    // The maximised size depends on the screen, so the width is read back instead of assumed. The
    // 22 pixels of the grip are now shared out too.
    EXPECT_EQ(platform::StatusFieldWidth(kStatusBar, 3), (width - 200) / 2);
    // The halves are rounded down, so an odd width leaves one pixel over: 1921 gives two fields of
    // 860 and a last edge of 1920. Comparing with the full width would fail there.
    EXPECT_EQ(RightEdges(bar).back(), 200 + 2 * ((width - 200) / 2));
    platform::RestoreWindowById(kWindow);
}

TEST_F(Bars, AWindowThatCannotBeSizedHasNoGrip) {
    // The sizeable window from SetUp is replaced by a tool window without the sizing flag.
    platform::CloseWindowById(kWindow);
    ASSERT_EQ(
        platform::OpenWindow(1, 600, 300, "A propos de Korvel Vireo", platform::kWindowToolWindow),
        1);
    ASSERT_TRUE(platform::CreateStatusBar(63, 1));
    platform::AddStatusField(63, 20);
    platform::AddStatusField(63, platform::kSharedWidth);
    HWND bar = ChildOfClass(platform::win32::WindowHandle(1), STATUSCLASSNAMEW);
    EXPECT_EQ(GetWindowLongW(bar, GWL_STYLE) & SBARS_SIZEGRIP, 0);
    // 600 - 20 = 580: with no grip, the single shared field gets everything the fixed one leaves.
    EXPECT_EQ(platform::StatusFieldWidth(63, 1), 580);
    platform::CloseWindowById(1);
    // Closing the window must also make the layer forget the status bar that belonged to it.
    EXPECT_FALSE(platform::StatusBarExists(63));
}

// ---- Toolbar --------------------------------------------------------------------------------

class Toolbar : public Bars {
protected:
    // Builds five entries, and the tests address them by position: 0 separator, 1 command 18, 2
    // separator, 3 the toggle 19, 4 command 24. Inserting an entry shifts the indexes passed to
    // Button.
    void SetUp() override {
        Bars::SetUp();
        ASSERT_TRUE(platform::CreateToolbar(17, kWindow));
        platform::AppendToolbarSeparator();
        platform::AppendToolbarButton(18, house_, false);
        platform::AppendToolbarSeparator();
        platform::AppendToolbarButton(19, toggle_, true);
        platform::AppendToolbarButton(24, eye_, false);
        platform::SetToolbarButtonToolTip(18, "Afficher la sauvegarde du profil Été");
        platform::SetToolbarButtonToolTip(19,
                                          "Activer la barre d'outils pour l'explorateur de droite");
        bar_ = ChildOfClass(window_, TOOLBARCLASSNAMEW);
        ASSERT_NE(bar_, nullptr);
    }

    // Takes a position that counts the separators, not a command id.
    TBBUTTON Button(int index) const {
        TBBUTTON button{};
        SendMessageW(bar_, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
        return button;
    }

    // A click of the mouse on the button, pressed and released over it.
    void ClickWithMouse(int command) const {
        // TB_GETRECT takes the command id and answers in the bar's client coordinates, which is
        // also what the mouse messages carry. The middle of the button is used, so both press and
        // release fall inside it.
        RECT item{};
        SendMessageW(bar_, TB_GETRECT, command, reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        SendMessageW(bar_, WM_MOUSEMOVE, 0, at);
        SendMessageW(bar_, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(bar_, WM_LBUTTONUP, 0, at);
    }

    // Drains the event queue without waiting and counts the menu events that came from `command`.
    // Other events are dropped on the way, so a second call would find nothing of the same click:
    // count one command per click.
    static int CommandsQueued(int command) {
        int count = 0;
        while (platform::WaitForEventFor(0) != EventKind::None) {
            count += platform::CurrentEvent().kind == EventKind::MenuEvent &&
                             platform::EventSource() == command
                         ? 1
                         : 0;
        }
        return count;
    }

    platform::ImageHandle house_ = Solid(16, 16, 200, 0, 0);
    // Of another size than the cell: 32 x 32 and 16 x 14.
    platform::ImageHandle toggle_ = Solid(32, 32, 0, 128, 0);
    platform::ImageHandle eye_ = Solid(16, 14, 0, 0, 200);
    HWND bar_ = nullptr;
};

TEST_F(Toolbar, AFlatBarOfImageButtonsAlongTheTopEdge) {
    EXPECT_NE(GetWindowLongW(bar_, GWL_STYLE) & TBSTYLE_FLAT, 0);
    const RECT place = PlaceOf(bar_);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.bottom, platform::kToolbarHeight);
    EXPECT_EQ(place.right - place.left, 1014);
    ASSERT_EQ(SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0), 5);
    EXPECT_NE(Button(0).fsStyle & BTNS_SEP, 0);
    EXPECT_EQ(Button(1).idCommand, 18);
    EXPECT_EQ(Button(3).idCommand, 19);
    EXPECT_NE(Button(3).fsStyle & BTNS_CHECK, 0);
    EXPECT_EQ(Button(4).fsStyle & BTNS_CHECK, 0);
    EXPECT_EQ(platform::ToolbarEntryCount(), 5);
    // A separator keeps its place in the order and reports -1 as its command.
    EXPECT_EQ(platform::ToolbarEntryCommand(2), -1);

    platform::ResizeWindowClient(kWindow, 1200, 700);
    EXPECT_EQ(PlaceOf(bar_).right - PlaceOf(bar_).left, 1200);
}

TEST_F(Toolbar, PicturesOfAnotherSizeAreScaledIntoTheSixteenPixelCell) {
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(bar_, TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    // ImageList_GetIcon creates a new icon on each call, so it is destroyed once its pixels are
    // read. The index comes from the button itself, since the order of pictures in the list is not
    // assumed.
    HICON toggle = ImageList_GetIcon(images, Button(3).iBitmap, ILD_NORMAL);
    const std::vector<std::uint32_t> whole = PixelsOf(toggle, 16);
    DestroyIcon(toggle);
    // Opposite corners, pixels 0 and 255, are both opaque green (0, 128, 0), so the 32 x 32
    // picture was shrunk to cover the cell rather than cropped with a margin.
    EXPECT_EQ(whole[0], 0xFF008000u);
    EXPECT_EQ(whole[15 * 16 + 15], 0xFF008000u);
    // 16 x 14 fits as it is, centred: a clear row above and below.
    HICON eye = ImageList_GetIcon(images, Button(4).iBitmap, ILD_NORMAL);
    const std::vector<std::uint32_t> centred = PixelsOf(eye, 16);
    DestroyIcon(eye);
    // (16 - 14) / 2 = 1 row is left clear at each end. Index 16 + 8 is row 1, column 8, the first
    // row of the picture, with blue 200 = 0xC8; rows 0 and 15 have alpha 0.
    EXPECT_EQ(centred[0] >> 24, 0u);
    EXPECT_EQ(centred[16 + 8], 0xFF0000C8u);
    EXPECT_EQ(centred[15 * 16 + 8] >> 24, 0u);
}

TEST_F(Toolbar, AClickQueuesTheCommandAndTheToggleFlipsFirst) {
    ClickWithMouse(18);
    EXPECT_EQ(CommandsQueued(18), 1);

    // The first click switches the toggle on and the second off. Each time the system's button and
    // the layer's own answer must agree, and exactly one command must be queued.
    for (bool expected : {true, false}) {
        ClickWithMouse(19);
        EXPECT_EQ(SendMessageW(bar_, TB_ISBUTTONCHECKED, 19, 0) != 0, expected);
        EXPECT_EQ(platform::IsToolbarButtonToggled(19), expected);
        EXPECT_EQ(CommandsQueued(19), 1);
    }
    // The same for a key that stands for the button.
    platform::ClickToolbarButton(19);
    // The loop ended with the toggle off, so a single call leaves it on.
    EXPECT_NE(SendMessageW(bar_, TB_ISBUTTONCHECKED, 19, 0), 0);
    EXPECT_EQ(CommandsQueued(19), 1);
}

TEST_F(Toolbar, TheTooltipIsAskedForWhenItShows) {
    HWND tips = reinterpret_cast<HWND>(SendMessageW(bar_, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    wchar_t text[128] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tooltip control identifies a tool by its window together with its id, here the bar and
    // the button's command.
    tool.hwnd = bar_;
    tool.uId = 18;
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"Afficher la sauvegarde du profil Été");

    platform::SetToolbarButtonToolTip(19, "Activer la barre d'outils pour l'explorateur de gauche");
    EXPECT_EQ(platform::ToolbarButtonToolTip(19),
              "Activer la barre d'outils pour l'explorateur de gauche");
    // Built by hand as the toolbar would send it to its parent when a tip is about to show. The
    // layer writes into `answer`, limited by cchTextMax, before SendMessageW returns. The text was
    // changed just above, so an answer fixed when the button was made would fail.
    NMTBGETINFOTIPW asked{};
    wchar_t answer[128] = {};
    asked.hdr.hwndFrom = bar_;
    asked.hdr.idFrom = 17;
    asked.hdr.code = TBN_GETINFOTIPW;
    asked.pszText = answer;
    asked.cchTextMax = 128;
    asked.iItem = 19;
    SendMessageW(window_, WM_NOTIFY, 17, reinterpret_cast<LPARAM>(&asked));
    EXPECT_STREQ(answer, L"Activer la barre d'outils pour l'explorateur de gauche");
}

// ---- Popup menus ----------------------------------------------------------------------------

class Menus : public Bars {
protected:
    // Menu 0 mixes a picture item, plain items and a separator; menu 12 holds items 13 to 16 at
    // positions 0 to 3, with 16 checked. Some calls below take the position and others the id, so
    // item 16 appears as 3 in the drawing calls.
    void SetUp() override {
        Bars::SetUp();
        ASSERT_TRUE(platform::CreateImagePopupMenu(0));
        platform::AppendMenuItem(0, 1, "Ouvrir", open_);
        platform::AppendMenuItem(0, 2, "Propriétés", 0);
        platform::AppendMenuSeparator(0);
        platform::AppendMenuItem(0, 3, "Copier vers...", 0);
        ASSERT_TRUE(platform::CreateImagePopupMenu(12));
        for (int item = 13; item <= 16; ++item) {
            platform::AppendMenuItem(12, item, "Mode " + std::to_string(item), 0);
        }
        platform::SetMenuItemChecked(12, 16, true);
    }
    void TearDown() override {
        // Both menus are hidden before the base class closes their owner window, so that a test
        // which stopped halfway does not leave one open for the next.
        platform::HideMenu(0);
        platform::HideMenu(12);
        Bars::TearDown();
    }

    platform::ImageHandle open_ = Solid(16, 16, 255, 200, 0);
};

// Runs once the popup menu is on screen, from inside the menu's own loop.
std::function<void(HWND popup)> gWhenShown;

// A timer procedure, because a popup menu runs its own message loop and the test's code does not
// continue until that ends; the loop still dispatches timers. It does nothing until a visible
// window of the system's menu class "#32768" exists.
void CALLBACK LookForMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup != nullptr && IsWindowVisible(popup)) {
        // Stopped before the callback runs, so that a later tick cannot call it a second time.
        KillTimer(nullptr, timer);
        gWhenShown(popup);
    }
}

// The menu the layer made, found through the system: the popup menu it shows at the mouse.
HMENU ShownMenu() {
    HWND popup = FindWindowW(L"#32768", nullptr);
    return popup != nullptr ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0))
                            : nullptr;
}

// Draws the menu's item as the system asks its owner to, into a bitmap; the pixels back.
std::vector<COLORREF> DrawnItem(HWND owner, HMENU menu, int position, bool selected, SIZE& size) {
    // Needs no menu on screen: the item's id and data are read from the menu and passed to the
    // owner window, first to measure and then to draw. The data must be the item's own, as it is
    // what the system would hand over. `size` is an output, and the pixels come back row by row,
    // with (x, y) at y * size.cx + x.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_ID;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, info.wID, 0, 0, info.dwItemData};
    SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    size = SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with `dc`: a new memory DC holds a monochrome bitmap,
    // and a bitmap matched to it would lose the colours.
    HBITMAP target = CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, target);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = info.wID;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = selected ? ODS_SELECTED : 0;
    // For a menu this field carries the menu's handle in place of a window's.
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = dc;
    draw.rcItem = RECT{0, 0, size.cx, size.cy};
    draw.itemData = info.dwItemData;
    SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            pixels.push_back(GetPixel(dc, x, y));
        }
    }
    // The bitmap has to be selected out of the DC before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(target);
    DeleteDC(dc);
    return pixels;
}

// Pixels of `colour` in the image column (the item's first 24 pixels).
int InImageColumn(const std::vector<COLORREF>& pixels, SIZE size, COLORREF colour) {
    int count = 0;
    for (int y = 0; y < size.cy; ++y) {
        // The second condition keeps the scan inside the row when an item is narrower than 24
        // pixels.
        for (int x = 0; x < 24 && x < size.cx; ++x) {
            count += pixels[static_cast<std::size_t>(y * size.cx + x)] == colour ? 1 : 0;
        }
    }
    return count;
}

TEST_F(Menus, ShownAtTheMouseOnePixelUpAndLeftAndTheChoiceIsQueued) {
    SetCursorPos(300, 300);
    POINT mouse{};
    // Read back, because the system may place the mouse elsewhere than asked; the expected
    // positions below derive from this point.
    GetCursorPos(&mouse);
    platform::ShowPopupMenuAtMouse(0, kWindow);
    // Returns at once; the menu shows when the window's loop runs, where it was asked to.
    EXPECT_TRUE(platform::IsMenuShown(0));
    POINT asked{};
    ASSERT_TRUE(platform::win32::MenuPlacement(0, asked));
    EXPECT_EQ(asked.x, mouse.x - 1);
    EXPECT_EQ(asked.y, mouse.y - 1);
    RECT shownAt{};
    std::vector<MENUITEMINFOW> items;
    std::vector<std::wstring> texts;
    // Read as a user's tool would, then item 3 chosen with the keyboard.
    gWhenShown = [&](HWND popup) {
        // This body runs inside WaitForEventFor below, while the locals it captures by reference
        // are still alive.
        GetWindowRect(popup, &shownAt);
        HMENU shown = ShownMenu();
        for (int i = 0; i < GetMenuItemCount(shown); ++i) {
            wchar_t text[64] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = 64;
            GetMenuItemInfoW(shown, static_cast<UINT>(i), TRUE, &info);
            items.push_back(info);
            // The text is copied out separately, since dwTypeData points to a buffer that ends
            // with this turn of the loop.
            texts.emplace_back(text);
        }
        // End moves to the last item, at position 3 with id 3, and Return chooses it. Both are
        // posted, so the menu's loop handles them after this callback has returned.
        PostMessageW(popup, WM_KEYDOWN, VK_END, 0);
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    };
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForMenu);
    ASSERT_EQ(platform::WaitForEventFor(10000), EventKind::MenuEvent);
    // Covers the case where the menu never showed and the timer was not stopped by its own
    // procedure.
    KillTimer(nullptr, timer);
    EXPECT_EQ(platform::EventSource(), 3);
    EXPECT_FALSE(platform::IsMenuShown(0));
    EXPECT_EQ(shownAt.left, mouse.x - 1);
    EXPECT_EQ(shownAt.top, mouse.y - 1);
    // The separator counts as an item, so the three commands sit at positions 0, 1 and 3.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_NE(items[0].fType & MFT_OWNERDRAW, 0u);
    EXPECT_EQ(items[0].wID, 1u);
    EXPECT_EQ(texts[1], L"Propriétés");
    EXPECT_NE(items[2].fType & MFT_SEPARATOR, 0u);
    EXPECT_EQ(items[3].wID, 3u);
}

TEST_F(Menus, HiddenBeforeItShowsNothingIsShownAndNothingQueued) {
    platform::ShowPopupMenuAtMouse(12, kWindow);
    // Hidden before any message loop has run, so the pending request has to be withdrawn. The 200
    // ms wait below then gives a menu that was still due the chance to appear.
    platform::HideMenu(12);
    EXPECT_FALSE(platform::IsMenuShown(12));
    POINT asked{};
    EXPECT_FALSE(platform::win32::MenuPlacement(12, asked));
    EXPECT_EQ(platform::WaitForEventFor(200), EventKind::None);
    EXPECT_EQ(FindWindowW(L"#32768", nullptr), nullptr);
}

TEST_F(Menus, OnlyTheCheckedItemCarriesAMarkInTheImageColumn) {
    HMENU viewModes = nullptr;
    platform::ShowPopupMenuAtMouse(12, kWindow);
    gWhenShown = [&](HWND) {
        // The handle has to be taken while the popup exists, as it is found through the popup's
        // window; the checks below go on using it after the menu is hidden.
        viewModes = ShownMenu();
        platform::HideMenu(12);
    };
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForMenu);
    // Hiding the menu queues no choice to wait for, so the loop is pumped until the layer reports
    // it gone.
    ASSERT_TRUE(win_toolkit::PumpUntil([&] { return !platform::IsMenuShown(12); }, 10000));
    KillTimer(nullptr, timer);
    ASSERT_NE(viewModes, nullptr);
    EXPECT_EQ(GetMenuState(viewModes, 16, MF_BYCOMMAND) & MF_CHECKED,
              static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(viewModes, 13, MF_BYCOMMAND) & MF_CHECKED, 0u);

    const COLORREF text = GetSysColor(COLOR_MENUTEXT);
    SIZE size{};
    const std::vector<COLORREF> checked = DrawnItem(window_, viewModes, 3, false, size);
    EXPECT_GE(size.cy, 16);
    EXPECT_GT(InImageColumn(checked, size, text), 5);
    // Position 0 is item 13, unchecked: not one pixel of the text colour may fall in its image
    // column, which also shows that the label starts to the right of it.
    EXPECT_EQ(InImageColumn(DrawnItem(window_, viewModes, 0, false, size), size, text), 0);
    // Under the mouse: the system's highlight, with the mark in the highlighted text colour.
    const std::vector<COLORREF> selected = DrawnItem(window_, viewModes, 3, true, size);
    // Index size.cx - 2 lies in the top row near the right edge, away from mark and label, so it
    // shows the plain background.
    EXPECT_EQ(selected[static_cast<std::size_t>(size.cx - 2)], GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(InImageColumn(selected, size, GetSysColor(COLOR_HIGHLIGHTTEXT)), 5);

    // The mark moves with the view mode.
    platform::SetMenuItemChecked(12, 16, false);
    platform::SetMenuItemChecked(12, 15, true);
    // Drawn again through the same handle without showing the menu anew: the drawing must follow
    // the changed state, not the one at the time it was shown.
    EXPECT_EQ(InImageColumn(DrawnItem(window_, viewModes, 3, false, size), size, text), 0);
    EXPECT_TRUE(platform::IsMenuItemChecked(12, 15));
    EXPECT_FALSE(platform::IsMenuItemChecked(12, 16));
}

TEST_F(Menus, TheIntrospectionFollowsTheOrderOfTheItems) {
    EXPECT_EQ(platform::MenuEntryCount(0), 4);
    EXPECT_EQ(platform::MenuEntryItem(0, 0), 1);
    // A separator answers -1, so the position after it still belongs to the item that follows.
    EXPECT_EQ(platform::MenuEntryItem(0, 2), -1);
    EXPECT_EQ(platform::MenuEntryText(0, 1), "Propriétés");
    EXPECT_EQ(platform::MenuEntryImage(0, 0), open_);
    EXPECT_TRUE(platform::MenuExists(12));
    EXPECT_FALSE(platform::MenuExists(6));
}

}  // namespace
