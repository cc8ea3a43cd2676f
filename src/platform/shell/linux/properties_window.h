// The program's own properties window, shown where no file manager offers its properties sheet.
#pragma once

#include <QString>

namespace platform::shell {

// Opens a new window on the item at `path`, centred over the program window in use, and
// returns at once. The window stands alone: it has no program window number, queues no
// program events and closing it closes only it.
void ShowPropertiesWindow(const QString& path);

}  // namespace platform::shell
