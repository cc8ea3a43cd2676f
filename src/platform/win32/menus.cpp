#include "platform/menus.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/events.h"
#include "platform/win32/handles.h"
#include "platform/win32/layer.h"
#include "platform/win32/lifetime.h"
#include "platform/win32/menu_owner.h"
#include "platform/win32/picture_bits.h"
#include "platform/win32/registry.h"
#include "platform/win32/top_window.h"

namespace platform {
namespace {

constexpr int kSeparator = -1;
constexpr int kImageColumn = 16;
constexpr int kImageColumnMargin = 4;
constexpr int kTextGap = 6;
constexpr int kRightMargin = 16;
constexpr int kKeyGap = 24;      // between an item's text and its key's name
constexpr int kItemPadding = 4;  // above and below the taller of picture and text
// Posted to the owner window: show the menu asked for, from its own message.
constexpr UINT kShowMenu = WM_APP + 2;

struct MenuEntry {
    int item = kSeparator;
    std::string text;
    std::string keyName;
    // The item's text, then a tab and the key's name where it has one: the system's own form
    // of a menu item with its accelerator, which readers and tools read.
    std::wstring shown;
    std::wstring label;
    std::wstring key;
    ImageHandle image = 0;
    bool checked = false;
};

struct Menu {
    win32::UniqueMenu handle;
    // Each entry stays where it is: the system holds its address as the item's data.
    std::vector<std::unique_ptr<MenuEntry>> entries;
    // Asked to show (and not yet shown), or shown now.
    bool shown = false;
    POINT at{};
    HWND owner = nullptr;
};

std::map<int, Menu>& Menus() {
    static std::map<int, Menu> menus;
    return menus;
}

Menu* MenuOf(int menu) {
    auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : &it->second;
}

MenuEntry* ItemOf(int menu, int item) {
    Menu* known = MenuOf(menu);
    if (known == nullptr || item == kSeparator) {
        return nullptr;
    }
    for (auto& entry : known->entries) {
        if (entry->item == item) {
            return entry.get();
        }
    }
    return nullptr;
}

MenuEntry* EntryAt(int menu, int index) {
    Menu* known = MenuOf(menu);
    if (known == nullptr || index < 0 || index >= static_cast<int>(known->entries.size())) {
        return nullptr;
    }
    return known->entries[static_cast<std::size_t>(index)].get();
}

// The menu being shown now, the one EndMenu would close.
int gTracking = -1;
win32::UniqueFont gMenuFont;

HFONT MenuFont() {
    if (!gMenuFont) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
            gMenuFont.reset(CreateFontIndirectW(&metrics.lfMenuFont));
        }
    }
    return gMenuFont ? gMenuFont.get() : win32::DefaultFont();
}

void Measure(MEASUREITEMSTRUCT& measure) {
    const auto* entry = reinterpret_cast<const MenuEntry*>(measure.itemData);
    HDC screen = GetDC(nullptr);
    SIZE text{};
    SIZE key{};
    {
        win32::Selection font(screen, MenuFont());
        GetTextExtentPoint32W(screen, entry->label.c_str(), static_cast<int>(entry->label.size()),
                              &text);
        if (!entry->key.empty()) {
            GetTextExtentPoint32W(screen, entry->key.c_str(), static_cast<int>(entry->key.size()),
                                  &key);
            key.cx += kKeyGap;
        }
    }
    ReleaseDC(nullptr, screen);
    measure.itemWidth = static_cast<UINT>(kImageColumnMargin + kImageColumn + kTextGap + text.cx +
                                          key.cx + kRightMargin);
    measure.itemHeight = static_cast<UINT>(std::max<LONG>(kImageColumn, text.cy) + kItemPadding);
}

// A plain tick in the item's text colour, in the image column.
void DrawCheckMark(HDC dc, const RECT& cell, COLORREF colour) {
    win32::UniquePen pen(CreatePen(PS_SOLID, 2, colour));
    win32::Selection chosen(dc, pen.get());
    const int cx = (cell.left + cell.right) / 2;
    const int cy = (cell.top + cell.bottom) / 2;
    const POINT tick[] = {{cx - 4, cy}, {cx - 1, cy + 3}, {cx + 4, cy - 3}};
    Polyline(dc, tick, 3);
}

void Draw(const DRAWITEMSTRUCT& draw) {
    const auto* entry = reinterpret_cast<const MenuEntry*>(draw.itemData);
    HDC dc = draw.hDC;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    // The system's highlight colours for the item under the mouse.
    FillRect(dc, &draw.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    const COLORREF textColour = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    RECT cell{draw.rcItem.left + kImageColumnMargin, draw.rcItem.top,
              draw.rcItem.left + kImageColumnMargin + kImageColumn, draw.rcItem.bottom};
    if (HICON icon = win32::CellIconOf(entry->image, kImageColumn)) {
        const int top = cell.top + (cell.bottom - cell.top - kImageColumn) / 2;
        DrawIconEx(dc, cell.left, top, icon, kImageColumn, kImageColumn, 0, nullptr, DI_NORMAL);
    } else if (entry->checked) {
        DrawCheckMark(dc, cell, textColour);
    }
    RECT text = draw.rcItem;
    text.left = cell.right + kTextGap;
    win32::Selection font(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    DrawTextW(dc, entry->label.c_str(), static_cast<int>(entry->label.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!entry->key.empty()) {
        text.right -= kRightMargin;
        DrawTextW(dc, entry->key.c_str(), static_cast<int>(entry->key.size()), &text,
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void PostChoice(int item, HWND owner) {
    Event choice;
    choice.kind = EventKind::MenuEvent;
    choice.window = win32::WindowNumberOf(owner);
    choice.source = item;
    PostEvent(choice);
}

// Shows the menu asked for, from the owner's own message: the asking call has long returned.
void Track(int menu) {
    Menu* known = MenuOf(menu);
    if (known == nullptr || !known->shown || !IsWindow(known->owner)) {
        if (known != nullptr) {
            known->shown = false;
        }
        return;
    }
    HWND owner = known->owner;
    // A popup menu closes on a click elsewhere only when its owner is in front.
    SetForegroundWindow(owner);
    gTracking = menu;
    const int chosen = static_cast<int>(TrackPopupMenuEx(
        known->handle.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
        known->at.x, known->at.y, owner, nullptr));
    gTracking = -1;
    // The menu may have been made anew while it was shown.
    if (Menu* still = MenuOf(menu)) {
        still->shown = false;
    }
    // The system's advice: a message of its own after the menu, so that it ends cleanly.
    PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen != 0) {
        PostChoice(chosen, owner);
    }
}

void AskToShow(int menu, HWND owner, POINT at) {
    Menu* known = MenuOf(menu);
    if (known == nullptr || owner == nullptr) {
        return;
    }
    known->shown = true;
    known->at = at;
    known->owner = owner;
    PostMessageW(owner, kShowMenu, static_cast<WPARAM>(menu), 0);
}

void AppendEntry(Menu& menu, std::unique_ptr<MenuEntry> entry) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    if (entry->item == kSeparator) {
        item.fMask = MIIM_FTYPE;
        item.fType = MFT_SEPARATOR;
    } else {
        // Owner-drawn, and still holding its text, which readers and tools read.
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_STATE;
        item.fType = MFT_OWNERDRAW;
        item.wID = static_cast<UINT>(entry->item);
        item.dwTypeData = entry->shown.data();
        item.dwItemData = reinterpret_cast<ULONG_PTR>(entry.get());
        item.fState = MFS_ENABLED;
    }
    const UINT position = static_cast<UINT>(GetMenuItemCount(menu.handle.get()));
    InsertMenuItemW(menu.handle.get(), position, TRUE, &item);
    menu.entries.push_back(std::move(entry));
}

}  // namespace

namespace win32 {

bool HandleMenuOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case kShowMenu:
            Track(static_cast<int>(wParam));
            result = 0;
            return true;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (measure->CtlType != ODT_MENU || measure->itemData == 0) {
                return false;
            }
            Measure(*measure);
            result = TRUE;
            return true;
        }
        case WM_DRAWITEM: {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (draw->CtlType != ODT_MENU || draw->itemData == 0) {
                return false;
            }
            Draw(*draw);
            result = TRUE;
            return true;
        }
        default:
            return false;
    }
}

bool MenuPlacement(int menu, POINT& topLeft) {
    const Menu* known = MenuOf(menu);
    if (known == nullptr || !known->shown) {
        return false;
    }
    topLeft = known->at;
    return true;
}

void ReleaseMenus() {
    Menus().clear();
    gMenuFont.reset();
}

}  // namespace win32

bool CreateImagePopupMenu(int menu) {
    HMENU handle = CreatePopupMenu();
    if (handle == nullptr) {
        return false;
    }
    // The image column holds the check mark too: no column of the system's for it.
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    info.dwStyle = MNS_NOCHECK;
    SetMenuInfo(handle, &info);
    // Menus live as long as the program, owned by no window.
    Menus()[menu] = Menu{win32::UniqueMenu(handle), {}, false, {}, nullptr};
    return true;
}

bool MenuExists(int menu) {
    return MenuOf(menu) != nullptr;
}

void AppendMenuItem(int menu, int item, const std::string& text, ImageHandle image) {
    if (Menu* known = MenuOf(menu)) {
        auto entry = std::make_unique<MenuEntry>();
        entry->item = item;
        entry->text = text;
        entry->label = win32::WideText(text);
        entry->shown = entry->label;
        entry->image = image;
        AppendEntry(*known, std::move(entry));
    }
}

void SetMenuItemKeyName(int menu, int item, const std::string& keyName) {
    MenuEntry* entry = ItemOf(menu, item);
    if (entry == nullptr) {
        return;
    }
    entry->keyName = keyName;
    entry->key = win32::WideText(keyName);
    entry->shown = keyName.empty() ? entry->label : entry->label + L"\t" + entry->key;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = entry->shown.data();
    SetMenuItemInfoW(MenuOf(menu)->handle.get(), static_cast<UINT>(item), FALSE, &info);
}

void AppendMenuSeparator(int menu) {
    if (Menu* known = MenuOf(menu)) {
        AppendEntry(*known, std::make_unique<MenuEntry>());
    }
}

void SetMenuItemChecked(int menu, int item, bool checked) {
    MenuEntry* entry = ItemOf(menu, item);
    if (entry == nullptr) {
        return;
    }
    entry->checked = checked;
    // The system's own state says the same, for readers and tools.
    CheckMenuItem(MenuOf(menu)->handle.get(), static_cast<UINT>(item),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool IsMenuItemChecked(int menu, int item) {
    const MenuEntry* entry = ItemOf(menu, item);
    return entry != nullptr && entry->checked;
}

void ShowPopupMenuAtMouse(int menu, int ownerWindow) {
    POINT mouse{};
    GetCursorPos(&mouse);
    AskToShow(menu, win32::WindowHandle(ownerWindow), POINT{mouse.x - 1, mouse.y - 1});
}

void ShowPopupMenuAt(int menu, int ownerWindow, int x, int y) {
    HWND owner = win32::WindowHandle(ownerWindow);
    POINT at{x, y};
    if (owner != nullptr) {
        ClientToScreen(owner, &at);
    }
    AskToShow(menu, owner, at);
}

int MenuEntryCount(int menu) {
    const Menu* known = MenuOf(menu);
    return known ? static_cast<int>(known->entries.size()) : 0;
}

int MenuEntryItem(int menu, int index) {
    const MenuEntry* entry = EntryAt(menu, index);
    return entry ? entry->item : kSeparator;
}

std::string MenuEntryText(int menu, int index) {
    const MenuEntry* entry = EntryAt(menu, index);
    return entry ? entry->text : std::string();
}

std::string MenuEntryKeyName(int menu, int index) {
    const MenuEntry* entry = EntryAt(menu, index);
    return entry ? entry->keyName : std::string();
}

ImageHandle MenuEntryImage(int menu, int index) {
    const MenuEntry* entry = EntryAt(menu, index);
    return entry ? entry->image : 0;
}

bool IsMenuShown(int menu) {
    const Menu* known = MenuOf(menu);
    return known != nullptr && known->shown;
}

void HideMenu(int menu) {
    Menu* known = MenuOf(menu);
    if (known == nullptr) {
        return;
    }
    // A menu asked for but not yet shown is not shown at all.
    known->shown = false;
    if (gTracking == menu) {
        EndMenu();
    }
}

}  // namespace platform
