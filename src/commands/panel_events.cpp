#include "commands/panel_events.h"

#include <algorithm>

#include "app/ids.h"
#include "platform/controls.h"
#include "platform/filelist.h"
#include "platform/menus.h"

namespace vireo {
namespace {

struct PanelFields {
    PanelPair pair;
    int folderName;
    int count;
    int popupMenu;
};

constexpr PanelFields kPanels[] = {
    {kLeftPanel, ids::kLeftFolderName, ids::kLeftCount, ids::kLeftPopupMenu},
    {kRightPanel, ids::kRightFolderName, ids::kRightCount, ids::kRightPopupMenu},
};

const PanelFields* FieldsOf(PanelPair pair) {
    for (const auto& panel : kPanels) {
        if (panel.pair == pair) {
            return &panel;
        }
    }
    return nullptr;
}

// The panel whose popup menu may open now: one of its rows is selected, and the first selected
// is a real item (not "." or ".."); nullptr otherwise.
const PanelFields* PopupPanel(PanelPair panel) {
    const PanelFields* fields = FieldsOf(panel);
    const int row = FirstSelectedItem(panel.list);
    if (fields == nullptr || row < 0) {
        return nullptr;
    }
    if ((platform::FileListRowState(panel.list, row) & platform::kItemSelected) == 0) {
        return nullptr;
    }
    return IsDotEntry(platform::FileListRowName(panel.list, row)) ? nullptr : fields;
}

// Both, whatever the system: the name shown is the same for a path written either way.
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

void UpdatePanelLabels(PanelPair pair) {
    const PanelFields* panel = FieldsOf(pair);
    if (panel == nullptr) {
        return;
    }
    const std::string folder = PanelFolder(pair.list);
    platform::SetControlText(pair.pathField, folder);
    platform::SetControlText(panel->folderName, FolderDisplayName(folder));
    const int rows = platform::FileListRowCount(pair.list);
    // The ".." row that heads every folder listing is not counted; the drive list has none,
    // so there every row is a drive.
    const int n = folder.empty() ? rows : rows - 1;
    platform::SetControlText(panel->count, CountLabelText(n));
}

std::string FolderDisplayName(const std::string& path) {
    const auto last = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    if (last == path.rend()) {
        return {};
    }
    const std::string folder(path.begin(), last.base());
    const auto previous = std::find_if(folder.rbegin() + 1, folder.rend(), IsSeparator);
    return std::string(previous.base(), folder.end() - 1);
}

std::string CountLabelText(long long n) {
    return std::to_string(n) + (n <= 1 ? " fichier" : " fichiers");
}

std::vector<std::string> DragList(PanelPair panel) {
    std::vector<std::string> paths;
    SelectionWalk(panel.list, PanelFolder(panel.list),
                  [&](const WalkItem& item) { paths.push_back(item.path); });
    return paths;
}

void StartFileDrag(PanelPair panel) {
    const std::vector<std::string> paths = DragList(panel);
    if (paths.empty()) {
        return;
    }
    platform::DragFiles(paths);
}

void ShowPanelPopup(PanelPair panel) {
    if (const PanelFields* fields = PopupPanel(panel)) {
        platform::ShowPopupMenuAtMouse(fields->popupMenu, ids::kMainWindow);
    }
}

void ShowPanelPopupAtFocusedRow(PanelPair panel) {
    if (const PanelFields* fields = PopupPanel(panel)) {
        const platform::Geometry row = platform::FileListFocusedRowArea(panel.list);
        platform::ShowPopupMenuAt(fields->popupMenu, ids::kMainWindow, row.x, row.y + row.height);
    }
}

}  // namespace vireo
