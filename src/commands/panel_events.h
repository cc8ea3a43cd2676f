// The panels' reactions to their lists' reports, their three fields, and the rules by which
// commands find the rows they act on.
#pragma once

#include <QString>
#include <functional>

#include "app/state.h"

namespace vireo {

// One row taking part in a walk over the selection.
struct WalkItem {
    int row = -1;
    QString name;
    QString path;   // the folder given to the walk + name
    int state = 0;  // ItemState bits
};

// Refreshes the path, folder-name and count fields of the panel that owns (list, field).
void UpdatePanelLabels(int list, int pathField);
// The last component of the folder part of a path ("C:\Users\Anne\Documents\" -> "Documents").
QString FolderDisplayName(const QString& path);
// "0 fichier", "1 fichier", "2 fichiers"...
QString CountLabelText(long long n);
// folder + name.
QString ItemPath(const QString& folder, const QString& name);
// The selected row with the lowest index, -1 when none.
int FirstSelectedItem(int list);
// Visits the selected rows in index order, "." and ".." excepted, reading the row count again
// before each step; each path is `folder` + the row's name.
void SelectionWalk(int list, const QString& folder,
                   const std::function<void(const WalkItem&)>& visit);

// The paths of the panel's walk, each followed by a line feed, as a drag carries them.
QString DragListText(PanelPair panel);
void StartFileDrag(PanelPair panel);
void ShowPanelPopup(PanelPair panel);

}  // namespace vireo
