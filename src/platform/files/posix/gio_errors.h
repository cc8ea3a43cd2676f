// GLib reports failures as GError values; the services report errno values. This is the one
// translation, for the trash and the desktop's handlers.
#pragma once

#include <glib.h>

namespace platform::posix {

// The errno value that stands for `error` (GIO's and process-start errors); EIO for one that
// has no counterpart, 0 for none.
int ErrnoFromGError(const GError* error);

}  // namespace platform::posix
