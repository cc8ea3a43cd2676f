/*
 * Reads a panel's list live through the platform layer and hands its selected rows to a callback,
 * one at a time, with paths built by plain concatenation.
 */
#include "app/selection.h"

#include "platform/filelist.h"

namespace vireo {

bool IsDotEntry(const std::string& name) {
    return name == "." || name == "..";
}

std::string ItemPath(const std::string& folder, const std::string& name) {
    // No separator is put in, so `folder` must already end with one: "a/" and "b" give "a/b", but
    // "a" and "b" give "ab".
    return folder + name;
}

std::string PanelFolder(int list) {
    return platform::FileListFolder(list);
}

int FirstSelectedItem(int list) {
    return platform::FileListFirstSelectedRow(list);
}

void SelectionWalk(int list, const std::string& folder,
                   const std::function<void(const WalkItem&)>& visit) {
    for (int row = 0; row < platform::FileListRowCount(list); ++row) {
        const int state = platform::FileListRowState(list, row);
        if ((state & platform::kItemSelected) == 0) {
            continue;
        }
        const std::string name = platform::FileListRowName(list, row);
        if (IsDotEntry(name)) {
            continue;
        }
        visit(WalkItem{row, name, ItemPath(folder, name), state});
    }
}

}  // namespace vireo
