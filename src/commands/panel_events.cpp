#include "commands/panel_events.h"

#include <QStringList>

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

bool IsSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool IsDotEntry(const QString& name) {
    return name == QLatin1String(".") || name == QLatin1String("..");
}

}  // namespace

void UpdatePanelLabels(int list, int pathField) {
    const PanelFields* panel = FieldsOf(PanelPair{list, pathField});
    if (panel == nullptr) {
        return;
    }
    const QString folder = platform::FileListFolder(list);
    platform::SetControlText(pathField, folder);
    platform::SetControlText(panel->folderName, FolderDisplayName(folder));
    const int rows = platform::FileListRowCount(list);
    // The ".." row that heads every folder listing is not counted; the drive list has none,
    // so there every row is a drive.
    const int n = folder.isEmpty() ? rows : rows - 1;
    platform::SetControlText(panel->count, CountLabelText(n));
}

QString FolderDisplayName(const QString& path) {
    qsizetype last = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path.at(i))) {
            last = i;
            break;
        }
    }
    if (last < 0) {
        return {};
    }
    const QString folder = path.left(last + 1);
    for (qsizetype i = folder.size() - 2; i >= 0; --i) {
        if (IsSeparator(folder.at(i))) {
            return folder.mid(i + 1, folder.size() - 2 - i);
        }
    }
    return folder.left(folder.size() - 1);
}

QString CountLabelText(long long n) {
    return QString::number(n) + (n <= 1 ? QStringLiteral(" fichier") : QStringLiteral(" fichiers"));
}

QString ItemPath(const QString& folder, const QString& name) {
    return folder + name;
}

int FirstSelectedItem(int list) {
    return platform::FileListFirstSelectedRow(list);
}

void SelectionWalk(int list, const QString& folder,
                   const std::function<void(const WalkItem&)>& visit) {
    for (int row = 0; row < platform::FileListRowCount(list); ++row) {
        const int state = platform::FileListRowState(list, row);
        if ((state & platform::kItemSelected) == 0) {
            continue;
        }
        const QString name = platform::FileListRowName(list, row);
        if (IsDotEntry(name)) {
            continue;
        }
        visit(WalkItem{row, name, ItemPath(folder, name), state});
    }
}

QString DragListText(PanelPair panel) {
    QString dragList;
    SelectionWalk(panel.list, platform::FileListFolder(panel.list),
                  [&](const WalkItem& item) { dragList += item.path + QLatin1Char('\n'); });
    return dragList;
}

void StartFileDrag(PanelPair panel) {
    const QString dragList = DragListText(panel);
    if (dragList.isEmpty()) {
        return;
    }
    platform::DragFiles(dragList.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

void ShowPanelPopup(PanelPair panel) {
    const PanelFields* fields = FieldsOf(panel);
    const int row = FirstSelectedItem(panel.list);
    if (fields == nullptr || row < 0) {
        return;
    }
    if ((platform::FileListRowState(panel.list, row) & platform::kItemSelected) == 0) {
        return;
    }
    if (IsDotEntry(platform::FileListRowName(panel.list, row))) {
        return;
    }
    platform::ShowPopupMenuAtMouse(fields->popupMenu, ids::kMainWindow);
}

}  // namespace vireo
