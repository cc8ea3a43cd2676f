// Small icons: each name stays inside its own cell, however long it is; a name holding control
// characters is shown on one line, with them visible.
#include <gtest/gtest.h>

#include "filelist_fixture.h"
#include "platform/filelist/views.h"

namespace {

using filelist_test::FileListFixture;
using filelist_test::kList;

using SmallIcons = FileListFixture;

// Two of the names are long and differ only in a few digits, one holds accented letters and one is
// short, so that the layout meets both wide and narrow items.
TEST_F(SmallIcons, LongNamesStayInsideTheirCellsAndNeverOverlapTheNextItem) {
    for (const char* name : {"Sauvegarde du 2024-06-14 (poste principal, hebdomadaire)/",
                             "Sauvegarde du 2024-06-21 (poste principal, hebdomadaire)/",
                             "Rapport trimestriel très détaillé de l'année 2024.pdf", "a.txt"}) {
        const std::string relative = name;
        // A trailing slash marks a folder in the list above.
        if (relative.back() == '/') {
            tree_.CreateDir(relative);
        } else {
            tree_.CreateFile(relative);
        }
    }
    Create(tree_.Root());
    platform::SetFileListViewMode(kList, platform::kViewSmallIcons);
    platform::filelist::IconsView* view = List()->Icons();
    ASSERT_EQ(List()->CurrentView(), view);
    // Lays the items out at once: no event loop runs before the rectangles are read.
    view->LayOutNow();

    const int cell = view->gridSize().width();
    // Without a grid width, the comparisons below would prove nothing.
    ASSERT_GT(cell, 0);
    QAbstractItemModel* rows = view->model();
    // The four names and the ".." row.
    ASSERT_EQ(rows->rowCount(view->rootIndex()), 5);
    std::vector<QRect> taken;
    for (int row = 0; row < rows->rowCount(view->rootIndex()); ++row) {
        const QRect item = view->visualRect(rows->index(row, 0, view->rootIndex()));
        EXPECT_LE(item.width(), cell) << "row " << row;
        // Each item is compared with all those before it, so every pair is tried once.
        for (const QRect& other : taken) {
            EXPECT_FALSE(item.intersects(other)) << "row " << row << " runs under another item";
        }
        taken.push_back(item);
    }
}

TEST_F(SmallIcons, ANameWithControlCharactersIsShownOnOneLineWithThemVisible) {
    struct Case {
        std::string name;
        const char* shown;
    };
    // Each UTF-8 byte of such a character becomes \x and two hex digits: U+0085 is the bytes C2 85
    // and shows as \xC2\x85. The last name holds a plain backslash, which must stay single.
    const Case cases[] = {
        {"deux\nlignes.txt", "deux\\x0Alignes.txt"},
        {"tab\tici.txt", "tab\\x09ici.txt"},
        {"retour\r.txt", "retour\\x0D.txt"},
        {"efface\x7F.txt", "efface\\x7F.txt"},
        {"suite\u0085ligne.txt", "suite\\xC2\\x85ligne.txt"},
        {"ligne\u2028paragraphe\u2029.txt", "ligne\\xE2\\x80\\xA8paragraphe\\xE2\\x80\\xA9.txt"},
        {"Vidéos \\ «x»", "Vidéos \\ «x»"},
    };
    for (const Case& c : cases) {
        tree_.CreateFile(c.name);
    }
    Create(tree_.Root());
    platform::SetFileListViewMode(kList, platform::kViewSmallIcons);
    platform::filelist::IconsView* view = List()->Icons();
    view->LayOutNow();
    const QAbstractItemModel* rows = view->model();
    // The name without control characters gives the height of one line.
    const int oneLine = view->visualRect(rows->index(RowOf("Vidéos \\ «x»"), 0)).height();
    for (const Case& c : cases) {
        // The row is looked up by the real name; only the display text is rewritten.
        const int row = RowOf(c.name);
        ASSERT_GE(row, 0) << c.shown << ": the row keeps the name's own bytes";
        const QModelIndex name = rows->index(row, 0);
        EXPECT_EQ(rows->data(name, Qt::DisplayRole).toString(), QString::fromUtf8(c.shown));
        EXPECT_EQ(view->visualRect(name).height(), oneLine) << c.shown;
    }
}

}  // namespace
