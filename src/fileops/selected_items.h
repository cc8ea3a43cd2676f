// The items a file operation walks, fixed before the walk begins.
#pragma once

#include <string>
#include <vector>

#include "app/selection.h"

namespace vireo {

// The rows of the selection walk over `list` with paths under `folder`, in walk order. Taken
// once up front because the list re-lists its folder by itself as soon as the toolkit runs
// (during every long call and every message box), which would shift the rows under a walk
// that read them one at a time.
std::vector<WalkItem> SelectedItems(int list, const std::string& folder);

bool IsFolderItem(const WalkItem& item);
bool IsFileItem(const WalkItem& item);

}  // namespace vireo
