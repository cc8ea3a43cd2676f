// The items a file operation walks, fixed before the walk begins.
#pragma once

#include <string>
#include <vector>

#include "app/selection.h"

namespace vireo {

// The rows of the selection walk over `list` with paths under `folder`, in walk order. Taken
// once up front, on the user-interface thread, because the list re-lists its folder by itself
// as soon as the toolkit runs (a message box, the end of a long call), which would shift the
// rows under a walk that read them one at a time; and a walk on a worker may not read the list
// at all.
std::vector<WalkItem> SelectedItems(int list, const std::string& folder);

bool IsFolderItem(const WalkItem& item);
bool IsFileItem(const WalkItem& item);

}  // namespace vireo
