// Small icons: each name stays inside its own cell, however long it is.
#include <gtest/gtest.h>

#include "filelist_fixture.h"
#include "platform/filelist/views.h"

namespace {

using filelist_test::FileListFixture;
using filelist_test::kList;

using SmallIcons = FileListFixture;

// Two long folder names that differ only in the date, a long accented file name and a very short
// one are laid out together, so that wide items have neighbours to run into.
TEST_F(SmallIcons, LongNamesStayInsideTheirCellsAndNeverOverlapTheNextItem) {
    for (const char* name : {"Sauvegarde du 2024-06-14 (poste principal, hebdomadaire)/",
                             "Sauvegarde du 2024-06-21 (poste principal, hebdomadaire)/",
                             "Rapport trimestriel très détaillé de l'année 2024.pdf", "a.txt"}) {
        const std::string relative = name;
        // A trailing slash marks the names to be created as folders.
        if (relative.back() == '/') {
            tree_.CreateDir(relative);
        } else {
            tree_.CreateFile(relative);
        }
    }
    // The list is created after the entries exist, so its first reading already contains them.
    Create(tree_.Root());
    platform::SetFileListViewMode(kList, platform::kViewSmallIcons);
    platform::filelist::IconsView* view = List()->Icons();
    ASSERT_EQ(List()->CurrentView(), view);
    // Forces the layout now; the item rectangles read below depend on it.
    view->LayOutNow();

    const int cell = view->gridSize().width();
    ASSERT_GT(cell, 0);
    QAbstractItemModel* rows = view->model();
    // The four entries created above and the row for the parent folder.
    ASSERT_EQ(rows->rowCount(view->rootIndex()), 5);
    std::vector<QRect> taken;
    for (int row = 0; row < rows->rowCount(view->rootIndex()); ++row) {
        const QRect item = view->visualRect(rows->index(row, 0, view->rootIndex()));
        EXPECT_LE(item.width(), cell) << "row " << row;
        // Comparing each item with those before it covers every pair once, ten pairs for five
        // rows.
        for (const QRect& other : taken) {
            EXPECT_FALSE(item.intersects(other)) << "row " << row << " runs under another item";
        }
        taken.push_back(item);
    }
}

}  // namespace
