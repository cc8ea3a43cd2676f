// The two panel popup menus and the view-mode menu.
#pragma once

namespace vireo {

// Creates menus 0, 6 and 12 with their items; the check mark starts on item 16.
void BuildPopupMenus();

}  // namespace vireo
