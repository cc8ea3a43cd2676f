// The main window as built and as laid out: geometry, colours, toolbar, menus, status bar.
#include <gtest/gtest.h>

#include "app/colours.h"
#include "app/ids.h"
#include "app/state.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "platform/windows.h"
#include "support/temp_tree.h"
#include "support/toolkit_probe.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

using platform::Geometry;

namespace {

// Fixture for tests that need a built window. The icon set and caption font are loaded once for
// the whole suite, while the window and its backup folder are made afresh for each test, so a
// resize or a splitter drag in one test doesn't reach the next.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs once, before the fixture's first window is created. Later tests compare toolbar, menu
    // and status bar pictures with vireo::IconSet, so the set has to be loaded by then.
    static void SetUpTestSuite() {
        vireo::ResetProgramState();
        vireo::FolderNameFont = platform::CreateFontHandle("Arial", 8, true);
        vireo::LoadIconSet();
    }
    // The folder must exist before the window is created, since the left list opens on it. Events
    // left by an earlier test's window are dropped first, otherwise
    // BuildingReportsNoChangeSoTheFieldsStayEmpty could count them against the new one.
    void SetUp() override {
        backup_ = tree_.CreateDir("backup");
        platform::DiscardPendingEvents();
        ASSERT_TRUE(vireo::CreateMainWindow(backup_, "Famille"));
    }
    // GoogleTest calls this even when the assertion in SetUp failed, so the window may not exist
    // here.
    void TearDown() override { platform::CloseWindowById(ids::kMainWindow); }

    // Destroyed with the fixture object, after TearDown, so the window showing the folder is
    // closed before the tree goes away.
    testing_support::TempTree tree_;
    std::string backup_;
};

// The geometry reads x, y, width, height. For the two lists it is relative to the splitter that
// holds them, for the other controls to the window's client area.
struct Placement {
    int id;
    Geometry at;
};

// These are the values given at creation, before any resize has applied the layout formulas: the
// left folder name is 365 wide here but 362 once laid out at the same window width. A resize added
// before these checks would break them.
TEST_F(MainWindowTest, ControlsStartAtTheirCreationGeometry) {
    const Placement expected[] = {
        {ids::kLeftCaption, {5, 32, 60, 20}},
        {ids::kLeftFolderName, {65, 32, 365, 20}},
        {ids::kLeftCount, {430, 32, 75, 20}},
        {ids::kRightCaption, {509, 32, 60, 20}},
        {ids::kRightFolderName, {569, 32, 365, 20}},
        {ids::kRightCount, {934, 32, 75, 20}},
        {ids::kSplitter, {5, 55, 1004, 515}},
        {ids::kLeftPath, {5, 572, 500, 20}},
        {ids::kRightPath, {509, 572, 500, 20}},
        // The splitter shares its 1004 pixels: 499 + 7 + 498.
        {ids::kLeftList, {0, 0, 499, 515}},
        {ids::kRightList, {506, 0, 498, 515}},
    };
    EXPECT_EQ(platform::WindowClientWidth(ids::kMainWindow), 1014);
    EXPECT_EQ(platform::WindowClientHeight(ids::kMainWindow), 620);
    for (const auto& p : expected) {
        EXPECT_EQ(platform::ControlGeometry(p.id), p.at) << "control " << p.id;
    }
}

TEST_F(MainWindowTest, CaptionsAndPathFieldsHaveTheirColours) {
    EXPECT_EQ(platform::ControlBackground(ids::kLeftCaption), colours::kActiveCaption);
    EXPECT_EQ(platform::ControlBackground(ids::kRightCaption), colours::kInactiveCaption);
    EXPECT_EQ(platform::ControlBackground(ids::kLeftPath), colours::kPathField);
    EXPECT_EQ(platform::ControlBackground(ids::kRightPath), colours::kPathField);
    EXPECT_EQ(platform::ControlText(ids::kLeftCaption), "Répertoire");
    EXPECT_EQ(platform::ControlText(ids::kRightCaption), "Répertoire");
    for (int field : {ids::kLeftFolderName, ids::kLeftCount, ids::kLeftPath, ids::kRightFolderName,
                      ids::kRightCount, ids::kRightPath}) {
        EXPECT_TRUE(platform::ControlText(field).empty()) << "filled only on the first change";
    }
}

// Each pass takes one waiting event, and the loop ends once a wait of 300 brings nothing. Other
// kinds of event are allowed. A Change would mean that filling the lists had already triggered the
// code that writes the count and path fields.
TEST_F(MainWindowTest, BuildingReportsNoChangeSoTheFieldsStayEmpty) {
    while (platform::WaitForEventFor(300) != platform::EventKind::None) {
        EXPECT_NE(platform::EventSubtype(), platform::ControlEventType::Change)
            << "from control " << platform::EventSource();
    }
}

// The two panels start differently on purpose of the check: details with grid lines on the left,
// large icons on the right. The right list's name column already has its width of 150, although
// its starting mode isn't details.
TEST_F(MainWindowTest, ListsStartInTheirFoldersAndModes) {
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), backup_);
    EXPECT_EQ(platform::FileListViewMode(ids::kLeftList), platform::kViewDetails);
    EXPECT_TRUE(platform::FileListHasGridLines(ids::kLeftList));
    EXPECT_EQ(platform::FileListColumnWidth(ids::kLeftList, platform::kColumnName), 400);
    EXPECT_EQ(platform::FileListViewMode(ids::kRightList), platform::kViewLargeIcons);
    EXPECT_FALSE(platform::FileListHasGridLines(ids::kRightList));
    EXPECT_EQ(platform::FileListColumnWidth(ids::kRightList, platform::kColumnName), 150);
}

// S marks a separator, and the bar begins with one. The numbers are command identifiers in display
// order, which isn't numeric order: 29 and 30 stand before 24.
TEST_F(MainWindowTest, ToolbarHasItsButtonsInOrder) {
    constexpr int S = -1;
    const int expected[] = {S,  18, S, 19, 20, 21, S,  22, 23, S,  29, 30, S,  24, 25,
                            26, 27, S, 31, 28, S,  32, 33, S,  34, 35, 36, 37, S,  38};
    // Fatal, because the loop below runs to the toolbar's own count and would read past the end of
    // expected if the bar had more entries.
    ASSERT_EQ(platform::ToolbarEntryCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < platform::ToolbarEntryCount(); ++i) {
        EXPECT_EQ(platform::ToolbarEntryCommand(i), expected[i]) << "entry " << i;
    }
    EXPECT_TRUE(platform::IsToolbarButtonToggleKind(ids::kCmdToggleActivePanel));
    EXPECT_FALSE(platform::IsToolbarButtonToggled(ids::kCmdToggleActivePanel));
    EXPECT_FALSE(platform::IsToolbarButtonToggleKind(ids::kCmdCopy));
}

// The tip of command 18 contains the profile name, so it depends on the "Famille" passed to
// CreateMainWindow in SetUp.
TEST_F(MainWindowTest, ToolbarButtonsCarryTheirToolTipsAndPictures) {
    const std::pair<int, const char*> tips[] = {
        {18, "Afficher la sauvegarde du profil Famille"},
        {19, "Activer la barre d'outils pour l'explorateur de droite"},
        {20, "Nouveau dossier"},
        {21, "Propriétés du fichier sélectionné"},
        {22, "Sélectionner tous les fichiers"},
        {23, "Désélectionner tous les fichiers"},
        {24, "ouvrir le fichier sélectionné"},
        {25, "Renommer le fichier sélectionné"},
        {26, "Copier les fichiers sélectionnés vers..."},
        {27, "Déplacer les fichiers sélectionnés vers..."},
        {28, "Aide"},
        {29, "Supprimer définitivement les fichiers sélectionnés"},
        {30, "Envoyer à la corbeille les fichiers sélectionnés"},
        {31, "Mode d'affichage"},
        {32, "Ouvrir un profil de sauvegarde"},
        {33, "Choisir et ouvrir un dossier"},
        {34, "Ouvrir Mes Documents"},
        {35, "Ouvrir Mes Images"},
        {36, "Ouvrir Mes Vidéos"},
        {37, "Ouvrir Ma Musique"},
        {38, "A propos de Korvel Vireo"},
    };
    for (const auto& [command, tip] : tips) {
        EXPECT_EQ(platform::ToolbarButtonToolTip(command), tip) << command;
    }
    // The second number is an index into vireo::IconSet, not an image handle; the loop looks the
    // handle up before comparing.
    const std::pair<int, int> pictures[] = {
        {18, 17}, {19, 9}, {20, 10}, {21, 11}, {22, 7},  {23, 12}, {29, 5}, {30, 4}, {24, 6},
        {25, 15}, {26, 3}, {27, 16}, {31, 14}, {28, 13}, {32, 18}, {33, 2}, {38, 30}};
    for (const auto& [command, image] : pictures) {
        EXPECT_EQ(platform::ToolbarButtonImage(command), vireo::IconSet[image]) << command;
    }
}

// Needs no window, hence a plain TEST outside the fixture. The trailing space is part of the
// expected title.
TEST(MainWindowTitle, EmptyProfileNameLeavesTheColonAndSpace) {
    EXPECT_EQ(vireo::MainWindowTitle(""), "Korvel Vireo - Profil chargé : ");
}

struct MenuCase {
    int menu;
    std::vector<std::pair<int, const char*>> entries;  // item -1 = separator
};

// Both panels share one numbering scheme with an offset: items 1 to 5 on the left are 7 to 11 on
// the right, and 100 to 102 become 110 to 112. Restoring to the other panel is offered on the left
// only.
TEST_F(MainWindowTest, PopupMenusListTheirItemsInOrder) {
    const MenuCase cases[] = {
        {ids::kLeftPopupMenu,
         {{1, "Ouvrir"},
          {2, "Propriétés"},
          {-1, ""},
          {3, "Copier vers..."},
          {-1, ""},
          {5, "Envoyer à la corbeille"},
          {4, "Supprimer définitivement"},
          {-1, ""},
          {100, "Comparer les deux panneaux"},
          {101, "Versions de ce fichier"},
          {102, "Rechercher dans la sauvegarde"},
          {120, "Restaurer vers l'autre panneau..."},
          {121, "Copier et vérifier..."}}},
        {ids::kRightPopupMenu,
         {{7, "Ouvrir"},
          {8, "Propriétés"},
          {-1, ""},
          {9, "Copier vers..."},
          {-1, ""},
          {11, "Envoyer à la corbeille"},
          {10, "Supprimer définitivement"},
          {-1, ""},
          {110, "Comparer les deux panneaux"},
          {111, "Versions de ce fichier"},
          {112, "Rechercher dans la sauvegarde"},
          {130, "Copier et vérifier..."}}},
        {ids::kViewModeMenu,
         {{13, "Larges icônes"},
          {14, "Petites icônes"},
          {15, "Mode liste"},
          {16, "Mode détails (par défaut)"}}},
    };
    for (const auto& c : cases) {
        // A wrong count ends the whole test, so the menus after it go unchecked, but no entry is
        // read beyond either list.
        ASSERT_EQ(platform::MenuEntryCount(c.menu), static_cast<int>(c.entries.size()));
        for (int i = 0; i < static_cast<int>(c.entries.size()); ++i) {
            EXPECT_EQ(platform::MenuEntryItem(c.menu, i), c.entries[i].first);
            // The empty text beside -1 only fills the pair; a separator's text isn't compared.
            if (c.entries[i].first != -1) {
                EXPECT_EQ(platform::MenuEntryText(c.menu, i), c.entries[i].second);
            }
        }
    }
    // The first entry reads "Ouvrir" in both menus, yet the pictures differ: a folder on the left,
    // an eye on the right.
    EXPECT_EQ(platform::MenuEntryImage(ids::kLeftPopupMenu, 0),
              vireo::IconSet[ids::kImgOpenFolder]);
    EXPECT_EQ(platform::MenuEntryImage(ids::kRightPopupMenu, 0), vireo::IconSet[ids::kImgEye]);
    // Exactly one mode is ticked, 16 for details, which matches the left list's starting mode and
    // not the right one's.
    for (int item = 13; item <= 16; ++item) {
        EXPECT_EQ(platform::IsMenuItemChecked(ids::kViewModeMenu, item), item == 16);
    }
}

// Fields 0, 1 and 4 have fixed widths, and 2 and 3 are equal to each other. Field 3 must hold some
// text from the start, but the test doesn't fix which. Its style is compared whole, so an extra
// flag would fail too.
TEST_F(MainWindowTest, StatusBarHasItsFiveFields) {
    ASSERT_EQ(platform::StatusFieldCount(ids::kMainStatusBar), 5);
    EXPECT_EQ(platform::StatusFieldWidth(ids::kMainStatusBar, 0), 25);
    EXPECT_EQ(platform::StatusFieldWidth(ids::kMainStatusBar, 1), 150);
    EXPECT_EQ(platform::StatusFieldWidth(ids::kMainStatusBar, 4), 25);
    EXPECT_EQ(platform::StatusFieldWidth(ids::kMainStatusBar, 2),
              platform::StatusFieldWidth(ids::kMainStatusBar, 3));
    EXPECT_EQ(platform::StatusFieldImage(ids::kMainStatusBar, 0),
              vireo::IconSet[ids::kImgWindowMagnifier]);
    EXPECT_EQ(platform::StatusFieldText(ids::kMainStatusBar, 1), "Korvel Vireo");
    EXPECT_TRUE(platform::StatusFieldText(ids::kMainStatusBar, 2).empty());
    EXPECT_FALSE(platform::StatusFieldText(ids::kMainStatusBar, 3).empty());
    EXPECT_EQ(platform::StatusFieldStyle(ids::kMainStatusBar, 3),
              platform::kFieldRaised | platform::kFieldRight);
    EXPECT_EQ(platform::StatusFieldImage(ids::kMainStatusBar, 4), vireo::IconSet[ids::kImgEmblem]);
}

// A case may list only some controls; those left out aren't checked at that size.
struct LayoutCase {
    int width;
    int height;
    std::vector<Placement> expected;
};

// With h = width / 2 rounded down, the right half starts at h and the left one ends at h - 5. The
// folder names are h - 145 and h - 140 wide, the right count sits at width - 80, the splitter
// measures width - 10 by height - 105, and the paths lie at height - 48. The odd width 1015 shows
// the rounding: h stays 507, so the right name ends at 934 while the count moves to 935.
TEST_F(MainWindowTest, ResizingLaysOutByTheFormulas) {
    const LayoutCase cases[] = {
        {1014,
         621,
         {{39, {5, 32, 60, 20}},
          {40, {65, 32, 362, 20}},
          {41, {427, 32, 75, 20}},
          {44, {507, 32, 60, 20}},
          {45, {567, 32, 367, 20}},
          {46, {934, 32, 75, 20}},
          {49, {5, 55, 1004, 516}},
          {43, {5, 573, 502, 20}},
          {48, {507, 573, 504, 20}}}},
        {1015,
         700,
         {{44, {507, 32, 60, 20}},
          {45, {567, 32, 367, 20}},
          {46, {935, 32, 75, 20}},
          {49, {5, 55, 1005, 595}},
          {48, {507, 652, 504, 20}}}},
        {1600,
         900,
         {{40, {65, 32, 655, 20}},
          {41, {720, 32, 75, 20}},
          {44, {800, 32, 60, 20}},
          {45, {860, 32, 660, 20}},
          {46, {1520, 32, 75, 20}},
          {49, {5, 55, 1590, 795}},
          {43, {5, 852, 795, 20}},
          {48, {800, 852, 797, 20}}}},
    };
    for (const auto& c : cases) {
        // The cases run on one window, each starting from the size before it. No event is awaited,
        // so the layout must be complete when this call returns.
        platform::ResizeWindowClient(ids::kMainWindow, c.width, c.height);
        for (const auto& p : c.expected) {
            EXPECT_EQ(platform::ControlGeometry(p.id), p.at)
                << c.width << "x" << c.height << " control " << p.id;
        }
    }
}

// A request below the minimum is raised to it in both directions, and that minimum equals the size
// at creation.
TEST_F(MainWindowTest, TheWindowKeepsItsMinimumSize) {
    platform::ResizeWindowClient(ids::kMainWindow, 600, 400);
    EXPECT_EQ(platform::WindowClientWidth(ids::kMainWindow), 1014);
    EXPECT_EQ(platform::WindowClientHeight(ids::kMainWindow), 620);
}

// No drag has happened yet, so the ratio is exactly 2: floor(997 / 2) = 498 at first. Were it
// recomputed from the rounded widths as 997 / 498, the wider window would give 597 on the right
// instead of 598.
TEST_F(MainWindowTest, TheSplitterKeepsTheProportionOfTheLastDrag) {
    platform::ResizeWindowClient(ids::kMainWindow, 1014, 621);
    EXPECT_EQ(platform::ControlGeometry(ids::kRightList).width, 498);
    platform::ResizeWindowClient(ids::kMainWindow, 1214, 621);
    // Width 1204: floor(1197 / 2) = 598 on the right, 599 on the left.
    EXPECT_EQ(platform::ControlGeometry(ids::kRightList).width, 598);
    EXPECT_EQ(platform::ControlGeometry(ids::kLeftList).width, 599);
}

// The position passed to the drag is the left list's new width; the 7 pixel bar and the right list
// take the rest, 748 + 7 + 249 = 1004. The ratio is the shared width divided by the right list's,
// and on a resize the right width is rounded down while the left list gets what remains.
TEST_F(MainWindowTest, ADragOfTheBarSetsTheProportionThatResizingKeeps) {
    // 1004 wide: a bar dragged to 748 leaves 249 on the right, r = 997 / 249.
    testing_support::DragSplitterBar(ids::kSplitter, 748);
    EXPECT_EQ(platform::ControlGeometry(ids::kLeftList).width, 748);
    EXPECT_EQ(platform::ControlGeometry(ids::kRightList).width, 249);
    platform::ResizeWindowClient(ids::kMainWindow, 2014, 621);
    // 2004 wide: floor(1997 / (997 / 249)) = 498 on the right.
    EXPECT_EQ(platform::ControlGeometry(ids::kRightList).width, 498);
    EXPECT_EQ(platform::ControlGeometry(ids::kLeftList).width, 2004 - 7 - 498);
    // No minimum width: the bar can close a list completely.
    testing_support::DragSplitterBar(ids::kSplitter, 0);
    EXPECT_EQ(platform::ControlGeometry(ids::kLeftList).width, 0);
}

}  // namespace
