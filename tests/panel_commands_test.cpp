// Panel fields, the selection rules, the popup rules, the active panel and the view menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/colours.h"
#include "app/ids.h"
#include "app/state.h"
#include "commands/navigation.h"
#include "commands/panel_events.h"
#include "commands/view_selection.h"
#include "platform/controls.h"
#include "platform/filelist.h"
#include "platform/menus.h"
#include "platform/toolbar.h"
#include "platform/windows.h"
#include "support/temp_tree.h"
#include "ui/main_window.h"

using testing_support::TempTree;

namespace {

// Checks the text helpers for the panel fields first, then the panels themselves in a real main
// window. The fixture shows a folder with three subfolders and two files, and the tests address
// its rows by number, so they depend on the sort order. From there they follow the selection into
// the walk, the drag list and the popup menu, and the active panel into its captions, view mode
// and navigation. Most commands are called directly and their effect is read back from the
// controls.
TEST(CountLabelText, SingularUpToOnePluralFromTwo) {
    // The plural starts at 2, so 0 and negative counts keep the singular.
    const std::pair<long long, const char*> cases[] = {
        {0, "0 fichier"},  {1, "1 fichier"},          {2, "2 fichiers"},
        {5, "5 fichiers"}, {12345, "12345 fichiers"}, {-1, "-1 fichier"}};
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(vireo::CountLabelText(n), text) << n;
    }
}

TEST(FolderDisplayName, IsTheLastComponentOfTheFolderPart) {
    // Only the text before the last separator counts. "C:\Data\Photos" has no closing separator,
    // so Photos is taken for a file and the answer is "Data"; "C:\Data\Photos\" would give
    // "Photos". Both kinds of slash separate, even mixed in one path, and a path without any gives
    // an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Users\\Anne\\Documents\\", "Documents"},
        {"C:\\", "C:"},
        {"C:\\Data\\Photos", "Data"},
        {"", ""},
        {"/home/anne/Documents/", "Documents"},
        {"/", ""},
        {"/media/usb/", "usb"},
        {"/srv/data/photos", "data"},
        {"sans-separateur", ""},
        {"mixte/dossier\\", "dossier"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(vireo::FolderDisplayName(path), name) << path;
    }
}

// After SetUp the left list holds these rows: 0 "..", 1 alpha, 2 Beta, 3 Gamma, 4 A.txt, 5 b.txt.
// The tests select by these numbers, so another entry in the folder would shift them.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        vireo::ResetProgramState();
        folder_ = tree_.CreateDir("dossier");
        // The mixed case is deliberate: a plain byte comparison would put Beta and Gamma before
        // alpha.
        for (const char* name : {"dossier/Beta/", "dossier/alpha/", "dossier/Gamma/"}) {
            tree_.CreateDir(name);
        }
        tree_.CreateFile("dossier/b.txt");
        tree_.CreateFile("dossier/A.txt");
        ASSERT_TRUE(vireo::CreateMainWindow(folder_, "Test"));
    }
    void TearDown() override {
        // The popup test ends with its menu shown, so it is hidden before the window closes.
        platform::HideMenu(ids::kLeftPopupMenu);
        platform::CloseWindowById(ids::kMainWindow);
    }

    // Returns the names in row order, with ".." included.
    static std::vector<std::string> Names(int list) {
        std::vector<std::string> names;
        for (int row = 0; row < platform::FileListRowCount(list); ++row) {
            names.push_back(platform::FileListRowName(list, row));
        }
        return names;
    }

    TempTree tree_;
    std::string folder_;
};

TEST_F(PanelTest, FieldsShowTheFolderItsNameAndCount) {
    vireo::UpdatePanelLabels(vireo::kLeftPanel);
    EXPECT_EQ(platform::ControlText(ids::kLeftPath), folder_);
    EXPECT_EQ(platform::ControlText(ids::kLeftFolderName), "dossier");
    // Three folders and two files make 5; the ".." row is not counted.
    EXPECT_EQ(platform::ControlText(ids::kLeftCount), "5 fichiers");
    // A pair that is not a panel changes nothing.
    vireo::UpdatePanelLabels(vireo::PanelPair{ids::kLeftList, ids::kRightPath});
    // The pair joins the left list to the right path field. Had it been accepted, the folder of
    // the left list would now stand in the right panel.
    EXPECT_TRUE(platform::ControlText(ids::kRightPath).empty());
}

TEST_F(PanelTest, DriveListFieldsAreEmptyAndTheCountIsTheDrives) {
    // An empty folder name makes the list show the drives.
    platform::SetFileListFolder(ids::kLeftList, "");
    vireo::UpdatePanelLabels(vireo::kLeftPanel);
    EXPECT_TRUE(platform::ControlText(ids::kLeftPath).empty());
    EXPECT_TRUE(platform::ControlText(ids::kLeftFolderName).empty());
    // The number of drives depends on the machine, so the expected text is built from the same
    // list of roots.
    EXPECT_EQ(platform::ControlText(ids::kLeftCount),
              vireo::CountLabelText(static_cast<long long>(platform::DriveRoots().size())));
}

TEST_F(PanelTest, RowsComeDotDotFirstThenFoldersThenFilesIgnoringCase) {
    EXPECT_EQ(Names(ids::kLeftList),
              (std::vector<std::string>{"..", "alpha", "Beta", "Gamma", "A.txt", "b.txt"}));
}

TEST_F(PanelTest, SelectAllSelectsDotDotButTheWalkSkipsIt) {
    vireo::SelectAllItems(vireo::ActivePanel);
    for (int row = 0; row < platform::FileListRowCount(ids::kLeftList); ++row) {
        // The state is a set of flags, so the selected bit is masked out rather than compared with
        // the whole value.
        EXPECT_NE(platform::FileListRowState(ids::kLeftList, row) & platform::kItemSelected, 0);
    }
    std::vector<std::string> walked;
    vireo::SelectionWalk(ids::kLeftList, folder_,
                         [&](const vireo::WalkItem& item) { walked.push_back(item.name); });
    EXPECT_EQ(walked, (std::vector<std::string>{"alpha", "Beta", "Gamma", "A.txt", "b.txt"}));
    // Unlike the walk, this lookup does count "..", so it answers 0 here. The popup rule below
    // rests on that difference.
    EXPECT_EQ(vireo::FirstSelectedItem(ids::kLeftList), 0);

    vireo::DeselectAllItems(vireo::ActivePanel);
    // With nothing selected the answer is -1, which cannot be confused with row 0.
    EXPECT_EQ(vireo::FirstSelectedItem(ids::kLeftList), -1);
}

TEST_F(PanelTest, WalkGivesPathsAndStatesAndTheLowestSelectedRowComesFirst) {
    // The lower row is selected second, to show that the order of the rows decides and not the
    // order of the clicks.
    platform::SetFileListRowSelected(ids::kLeftList, 5, true);
    platform::SetFileListRowSelected(ids::kLeftList, 2, true);
    EXPECT_EQ(vireo::FirstSelectedItem(ids::kLeftList), 2);
    std::vector<vireo::WalkItem> walked;
    vireo::SelectionWalk(ids::kLeftList, folder_,
                         [&](const vireo::WalkItem& item) { walked.push_back(item); });
    ASSERT_EQ(walked.size(), 2u);
    // folder_ already ends with a separator, so the name is simply appended, and a folder's path
    // carries no separator at its end.
    EXPECT_EQ(walked[0].path, folder_ + "Beta");
    EXPECT_NE(walked[0].state & platform::kItemDirectory, 0);
    EXPECT_EQ(walked[1].path, folder_ + "b.txt");
    EXPECT_NE(walked[1].state & platform::kItemFile, 0);
}

TEST_F(PanelTest, DragListIsEachPathAsItsOwnEntry) {
    platform::SetFileListRowSelected(ids::kLeftList, 4, true);
    platform::SetFileListRowSelected(ids::kLeftList, 5, true);
    // Each path is a separate string, so a name with spaces needs no quoting or splitting.
    EXPECT_EQ(vireo::DragList(vireo::kLeftPanel),
              (std::vector<std::string>{folder_ + "A.txt", folder_ + "b.txt"}));
    vireo::DeselectAllItems(vireo::ActivePanel);
    platform::SetFileListRowSelected(ids::kLeftList, 0, true);
    EXPECT_TRUE(vireo::DragList(vireo::kLeftPanel).empty()) << "'..' alone drags nothing";
}

TEST_F(PanelTest, PopupOnlyForARealFirstSelectedItem) {
    vireo::ShowPanelPopup(vireo::kLeftPanel);
    EXPECT_FALSE(platform::IsMenuShown(ids::kLeftPopupMenu)) << "nothing selected";
    vireo::SelectAllItems(vireo::ActivePanel);
    vireo::ShowPanelPopup(vireo::kLeftPanel);
    // Five real items are selected as well, but the lowest selected row is "..", and that alone
    // keeps the menu closed.
    EXPECT_FALSE(platform::IsMenuShown(ids::kLeftPopupMenu)) << "'..' is the first selected row";
    vireo::DeselectAllItems(vireo::ActivePanel);
    // Row 3 is Gamma, a real folder, and now the first selected row.
    platform::SetFileListRowSelected(ids::kLeftList, 3, true);
    vireo::ShowPanelPopup(vireo::kLeftPanel);
    EXPECT_TRUE(platform::IsMenuShown(ids::kLeftPopupMenu));
    EXPECT_FALSE(platform::IsMenuShown(ids::kRightPopupMenu));
}

TEST_F(PanelTest, ToggleTwiceReturnsToTheStartState) {
    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    vireo::ToggleActivePanel();
    EXPECT_EQ(vireo::ActivePanel, vireo::kRightPanel);
    EXPECT_EQ(platform::ControlBackground(ids::kRightCaption), colours::kActiveCaption);
    EXPECT_EQ(platform::ControlBackground(ids::kLeftCaption), colours::kInactiveCaption);
    // The tip names the panel that the next press would activate: with the right one active it
    // says "gauche", and after the second press "droite".
    EXPECT_EQ(platform::ToolbarButtonToolTip(ids::kCmdToggleActivePanel),
              "Activer la barre d'outils pour l'explorateur de gauche");

    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    vireo::ToggleActivePanel();
    EXPECT_EQ(vireo::ActivePanel, vireo::kLeftPanel);
    EXPECT_EQ(platform::ControlBackground(ids::kLeftCaption), colours::kActiveCaption);
    EXPECT_EQ(platform::ControlBackground(ids::kRightCaption), colours::kInactiveCaption);
    EXPECT_EQ(platform::ToolbarButtonToolTip(ids::kCmdToggleActivePanel),
              "Activer la barre d'outils pour l'explorateur de droite");
}

TEST_F(PanelTest, ViewModeChangesTheActiveListAndTheMarkStaysWithTheMenu) {
    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    vireo::ToggleActivePanel();
    // The view mode goes to the right list because the panel was switched first; the left list
    // stays in details.
    vireo::SetViewMode(vireo::ActivePanel, platform::kViewList);
    EXPECT_EQ(platform::FileListViewMode(ids::kRightList), platform::kViewList);
    EXPECT_EQ(platform::FileListViewMode(ids::kLeftList), platform::kViewDetails);

    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    vireo::ToggleActivePanel();
    // The loop needs the view mode commands to have consecutive ids from large icons to details.
    for (int item = ids::kCmdLargeIcons; item <= ids::kCmdDetailsMode; ++item) {
        // The menu has one mark for both panels, set by the last choice. The left panel is active
        // again and still in details, yet the mark stays on the list mode chosen for the right
        // one.
        EXPECT_EQ(platform::IsMenuItemChecked(ids::kViewModeMenu, item), item == ids::kCmdListMode);
    }
    EXPECT_EQ(platform::FileListViewMode(ids::kLeftList), platform::kViewDetails);
}

TEST_F(PanelTest, NavigationShowsTheFolderInTheActivePanelOnly) {
    const std::string other = tree_.CreateDir("autre");
    tree_.CreateFile("autre/x.txt");
    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    vireo::ToggleActivePanel();
    // ShowInPanel sets the list and also refreshes the path, name and count fields, so no separate
    // label update is needed.
    vireo::ShowInPanel(vireo::ActivePanel, other);
    EXPECT_EQ(platform::FileListFolder(ids::kRightList), other);
    EXPECT_EQ(platform::ControlText(ids::kRightPath), other);
    EXPECT_EQ(platform::ControlText(ids::kRightFolderName), "autre");
    EXPECT_EQ(platform::ControlText(ids::kRightCount), "1 fichier");
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), folder_);
}

}  // namespace
