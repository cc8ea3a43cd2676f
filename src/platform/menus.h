// Popup menus in the image style: a 16 x 16 picture column beside each item's text.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

bool CreateImagePopupMenu(int menu);
bool MenuExists(int menu);
// Choosing the item queues a MenuEvent whose source is `item`.
void AppendMenuItem(int menu, int item, const std::string& text, ImageHandle image = 0);
// Shows `keyName` ("Maj+F2") at the item's right, as the systems show the key of the window that
// does the same (the menu itself does not answer it); readers hear it with the item's name.
void SetMenuItemKeyName(int menu, int item, const std::string& keyName);
void AppendMenuSeparator(int menu);
void SetMenuItemChecked(int menu, int item, bool checked);
bool IsMenuItemChecked(int menu, int item);
// Shows the menu one pixel up and to the left of the mouse pointer and returns at once.
void ShowPopupMenuAtMouse(int menu, int ownerWindow);
// Shows the menu with its top-left corner at (x, y) of the owner window's client area and returns
// at once (a menu opened from the keyboard).
void ShowPopupMenuAt(int menu, int ownerWindow, int x, int y);

// Introspection for tests and accessibility: the items in order (separators as item -1).
int MenuEntryCount(int menu);
int MenuEntryItem(int menu, int index);
std::string MenuEntryText(int menu, int index);
std::string MenuEntryKeyName(int menu, int index);
ImageHandle MenuEntryImage(int menu, int index);
bool IsMenuShown(int menu);
void HideMenu(int menu);

}  // namespace platform
