// The shell's file-open dialog, as both choosers use it.
#pragma once

#include <shobjidl.h>
#include <windows.h>

#include <string>

#include "platform/dialogs.h"

namespace platform::win32 {

// Shows the dialog over the program's active window with the request's title, opening in its
// start folder, with `options` in place of the dialog's own and, when `pattern` is not empty, that
// one filter. Returns the chosen item's full path; "" when cancelled, and when the dialog
// cannot be shown. The dialog never changes the working directory.
std::string ChooseWithShellDialog(const DialogRequest& request, FILEOPENDIALOGOPTIONS options,
                                  const std::string& pattern);

}  // namespace platform::win32
