/*
 * Copies each item SelectionWalk hands out into a vector, then tests such copies by their state
 * bits alone, without going back to the list.
 */
#include "fileops/selected_items.h"

#include "platform/filelist.h"

namespace vireo {

std::vector<WalkItem> SelectedItems(int list, const std::string& folder) {
    std::vector<WalkItem> items;
    SelectionWalk(list, folder, [&](const WalkItem& item) { items.push_back(item); });
    return items;
}

bool IsFolderItem(const WalkItem& item) {
    return (item.state & platform::kItemDirectory) != 0;
}

bool IsFileItem(const WalkItem& item) {
    return (item.state & platform::kItemFile) != 0;
}

}  // namespace vireo
