#pragma once

#include <string>

#include "app/state.h"

namespace vireo {

// Copies the selected items of the panel into a folder chosen by the user.
void CopySelection(PanelPair panel);

// Copies the file `source` into `destinationFolder` (ending with the separator) under its own
// name as the copy above copies an item (progress window, a failure named in a message, the
// completion message). A file of that name there is replaced only once the user said yes.
void CopyFileInto(const std::string& source, const std::string& destinationFolder);

}  // namespace vireo
