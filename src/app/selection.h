// The rules by which commands and file operations find the rows of a panel they act on.
#pragma once

#include <functional>
#include <string>

namespace vireo {

// One row taking part in a walk over the selection.
struct WalkItem {
    int row = -1;
    std::string name;
    std::string path;  // the folder given to the walk + name
    int state = 0;     // ItemState bits
};

// "." and "..": rows that no command ever acts upon.
bool IsDotEntry(const std::string& name);
// folder + name.
std::string ItemPath(const std::string& folder, const std::string& name);
// The folder the panel's list shows, ending with the separator ("" for the drive list): the
// folder every command acts in, whatever its path field shows.
std::string PanelFolder(int list);
// The selected row with the lowest index, -1 when none.
int FirstSelectedItem(int list);
// Visits the selected rows in index order, "." and ".." excepted, reading the row count again
// before each step; each path is `folder` + the row's name.
void SelectionWalk(int list, const std::string& folder,
                   const std::function<void(const WalkItem&)>& visit);

}  // namespace vireo
