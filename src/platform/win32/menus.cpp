#include "platform/menus.h"

#include "platform/win32/lifetime.h"
#include "platform/win32/menu_owner.h"

namespace platform::win32 {

bool HandleMenuOwnerMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

void ReleaseMenus() {}
void ReleaseToolbar() {}

}  // namespace platform::win32
