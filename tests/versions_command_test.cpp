// "Versions de ce fichier" through the real main window, over a small generated backup of five
// daily sets: the copies of a file in order, the identical ones collapsed, a copy whose name
// carries a date stamp among them and one that only looks like it left out; the window's
// actions (show the copy's folder, copy it to the right panel with the copy's question); a
// live file's versions once the compare pairs its folder; and the rows that have none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "backup_tools_scene.h"
#include "commands/compare_command.h"
#include "commands/tool_texts.h"
#include "commands/versions_command.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/filelist.h"
#include "platform/table.h"
#include "platform/toolbar.h"
#include "platform/windows.h"
#include "support/toolkit_probe.h"

namespace {

using backup_test::kBaseTime;
using backup_test::kSecond;
using backup_test::MakeFile;
using tools_test::Scene;

// Drives the main window as a user would and reads back what the versions window, the panels and
// the recorded dialogs show. The fixture writes the backup tree before each test. A test then
// shows a folder in a panel, selects a row there and chooses that panel's versions command, in
// that order, since the command works on the selected row. Rows arrive after the window opens, so
// the tests run the event loop before they read the table. Expected texts are compared whole, so
// an extra row or message fails a test as surely as a missing one.
constexpr std::int64_t kFirst = kBaseTime;
// 86400 seconds is one day, so the three times lie a day apart and the date column alone tells the
// versions apart.
constexpr std::int64_t kSecondVersion = kBaseTime + 86400 * kSecond;
constexpr std::int64_t kStamped = kBaseTime + 2 * 86400 * kSecond;
constexpr char kStampedName[] = "rapport (2024_06_04 23_00_00 UTC).txt";

class VersionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // scene that was not built.
        ASSERT_TRUE(scene_.built);
        // `set` is the last digit of the day, put after "2024-06-0", so only one-digit days fit.
        const auto file = [&](const std::string& set, const std::string& name,
                              const std::string& content, std::int64_t time) {
            MakeFile(scene_.tree,
                     "Sauvegardes/Sauvegarde du 2024-06-0" + set + "/Documents/" + name, content,
                     time);
        };
        // The contents are 2, 3 and 4 bytes long, so the size column names the version too. Sets 1
        // and 2 share content and time, and so do 3 and 4, which gives two pairs to collapse.
        file("1", "rapport.txt", "v1", kFirst);
        file("2", "rapport.txt", "v1", kFirst);
        file("3", "rapport.txt", "v2-", kSecondVersion);
        file("4", "rapport.txt", "v2-", kSecondVersion);
        file("4", kStampedName, "v3..", kStamped);
        // A thirteenth month: a plain name, no version of the file.
        file("4", "rapport (2024_13_04 23_00_00 UTC).txt", "leurre", kStamped);
        // The fifth set has the folder but not the file: it must add neither a row nor a copy to
        // the count.
        scene_.tree.CreateDir("Sauvegardes/Sauvegarde du 2024-06-05/Documents");
    }

    // The trailing slash matters, as the tests compare this text directly with the panel's folder
    // and path.
    std::string Set(int day) const {
        return scene_.tree.Path("Sauvegardes/Sauvegarde du 2024-06-0" + std::to_string(day) +
                                "/Documents/");
    }

    // Chooses the versions of `name` in the panel's folder, and waits for them.
    bool ShowVersionsOf(vireo::PanelPair panel, const std::string& name) {
        if (!scene_.Select(panel, name)) {
            return false;
        }
        Scene::Choose(panel == vireo::kLeftPanel ? ids::kCmdLeftVersions : ids::kCmdRightVersions);
        // The window must be open as soon as the command returns, while its rows may come later,
        // hence the wait for a first one.
        return platform::IsWindowOpen(ids::kVersionsWindow) &&
               Scene::RunUntil([] { return platform::TableRowCount(ids::kVersionsTable) > 0; });
    }

    // Joins the four columns as the table lines are read back. The date comes from the program's
    // own formatting function instead of a fixed text.
    static std::string Line(const std::string& set, const std::string& size, std::int64_t time,
                            const std::string& same) {
        return set + " | " + size + " | " + vireo::LocalDateText(time, true) + " | " + same;
    }

    Scene scene_;
};

TEST_F(VersionsTest, TheCopiesOfABackupFileInOrderWithIdenticalOnesCollapsed) {
    scene_.Show(vireo::kLeftPanel, Set(3));
    ASSERT_TRUE(ShowVersionsOf(vireo::kLeftPanel, "rapport.txt"));
    // The chosen file is the copy of set 3, so the row it shares with set 4 is the one marked "ce
    // fichier". The name with month 13 has no row.
    EXPECT_EQ(Scene::TableLines(ids::kVersionsTable, 4),
              (std::vector<std::string>{
                  Line("Sauvegarde du 2024-06-01 – 2024-06-02 (2 copies)", "2 octets",
                       kFirst, "non"),
                  Line("Sauvegarde du 2024-06-03 – 2024-06-04 (2 copies)", "3 octets",
                       kSecondVersion, "oui (ce fichier)"),
                  Line(std::string("Sauvegarde du 2024-06-04 : ") + kStampedName, "4 octets",
                       kStamped, "non"),
              }));
    EXPECT_EQ(platform::TableFocusedRow(ids::kVersionsTable), 1) << "the file itself";
    // 2 + 2 + 1 copies make 5, in 3 rows.
    EXPECT_EQ(platform::ControlText(ids::kVersionsStatus),
              "5 copies trouvées, 3 versions différentes.");
    EXPECT_TRUE(scene_.dialogs.Messages().empty());
}

TEST_F(VersionsTest, ShowFolderTakesTheLeftPanelToTheCopyWithItsRowSelected) {
    scene_.Show(vireo::kLeftPanel, Set(3));
    ASSERT_TRUE(ShowVersionsOf(vireo::kLeftPanel, "rapport.txt"));
    // The right panel active, as a click on button 19 makes it.
    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    Scene::RunQueued();
    // Without this check, the left panel found active at the end could simply have been active all
    // along.
    ASSERT_EQ(vireo::ActivePanel, vireo::kRightPanel);
    // Row 0 stands for sets 1 and 2, so the folder to show is that of set 2.
    platform::SetTableFocusedRow(ids::kVersionsTable, 0);
    testing_support::ClickAsUser(ids::kVersionsShowFolder);
    Scene::RunQueued();
    // The newest copy of the row.
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), Set(2));
    EXPECT_EQ(platform::ControlText(ids::kLeftPath), Set(2));
    EXPECT_EQ(Scene::Selected(vireo::kLeftPanel), std::vector<std::string>{"rapport.txt"});
    EXPECT_EQ(vireo::ActivePanel, vireo::kLeftPanel);
    EXPECT_TRUE(platform::IsWindowOpen(ids::kVersionsWindow));
}

TEST_F(VersionsTest, CopyToTheRightPanelAsksBeforeReplacingAFileThere) {
    // No folder is shown on the right in this test: it relies on the scene starting with that
    // panel on the live folder.
    scene_.tree.CreateFile("actuel/rapport.txt", "aujourd'hui");
    scene_.Show(vireo::kLeftPanel, Set(3));
    ASSERT_TRUE(ShowVersionsOf(vireo::kLeftPanel, "rapport.txt"));

    // The stamped copy keeps its own name: nothing there to replace.
    platform::SetTableFocusedRow(ids::kVersionsTable, 2);
    testing_support::ClickAsUser(ids::kVersionsCopy);
    Scene::RunQueued();
    EXPECT_EQ(scene_.tree.Read(std::string("actuel/") + kStampedName), "v3..");
    EXPECT_EQ(scene_.dialogs.Messages(),
              std::vector<std::string>{
                  "Copie de fichiers|La copie des fichiers sélectionnés est terminée"});

    const std::string question = "Copie de fichiers|Le Fichier rapport.txt\rexiste déjà dans " +
                                 scene_.live + ".\rLe remplacer par celui-ci ?";
    platform::SetTableFocusedRow(ids::kVersionsTable, 0);
    // No comes first: the refusal leaves "aujourd'hui" in place, which the first round checks, and
    // the second round then replaces it with "v1".
    for (const bool yes : {false, true}) {
        scene_.dialogs.Clear();
        scene_.dialogs.AnswerButton(yes ? platform::kAnswerYes : platform::kAnswerNo);
        testing_support::ClickAsUser(ids::kVersionsCopy);
        Scene::RunQueued();
        EXPECT_EQ(scene_.tree.Read("actuel/rapport.txt"), yes ? "v1" : "aujourd'hui");
        // A refusal ends with the question alone; only a copy that was made adds the closing
        // message.
        std::vector<std::string> expected{question};
        if (yes) {
            expected.push_back("Copie de fichiers|La copie des fichiers sélectionnés est terminée");
        }
        EXPECT_EQ(scene_.dialogs.Messages(), expected);
    }
}

TEST_F(VersionsTest, ALiveFileHasVersionsOnceTheCompareHasPairedItsFolder) {
    // Same content and time as the copies of sets 3 and 4. Their row will say "oui" without "ce
    // fichier", because the live file is not itself one of the copies.
    MakeFile(scene_.tree, "actuel/rapport.txt", "v2-", kSecondVersion);
    scene_.Show(vireo::kRightPanel, scene_.live);
    scene_.Show(vireo::kLeftPanel, Set(4));
    ASSERT_TRUE(scene_.Select(vireo::kRightPanel, "rapport.txt"));
    Scene::Choose(ids::kCmdRightVersions);
    // Fatal on purpose, as the next check reads the first message.
    ASSERT_EQ(scene_.dialogs.Messages().size(), 1u) << "no compare yet";
    EXPECT_TRUE(
        scene_.dialogs.Messages()[0].starts_with("Versions de ce fichier|Le fichier « rapport.txt "
                                                 "» n'est dans aucune sauvegarde du profil"));
    EXPECT_FALSE(platform::IsWindowOpen(ids::kVersionsWindow));

    Scene::Choose(ids::kCmdCompare);
    // The comparison is ready only some time after the command, and the versions of a live file
    // depend on it.
    ASSERT_TRUE(Scene::RunUntil([] { return vireo::CurrentComparison != nullptr; }));
    // Drops the refusal above, so that the last check covers the second attempt only.
    scene_.dialogs.Clear();
    ASSERT_TRUE(ShowVersionsOf(vireo::kRightPanel, "rapport.txt"));
    EXPECT_EQ(Scene::TableLines(ids::kVersionsTable, 4),
              (std::vector<std::string>{
                  Line("Sauvegarde du 2024-06-01 – 2024-06-02 (2 copies)", "2 octets",
                       kFirst, "non"),
                  Line("Sauvegarde du 2024-06-03 – 2024-06-04 (2 copies)", "3 octets",
                       kSecondVersion, "oui"),
                  Line(std::string("Sauvegarde du 2024-06-04 : ") + kStampedName, "4 octets",
                       kStamped, "non"),
              }));
    EXPECT_EQ(platform::ControlText(ids::kVersionsFile),
              "Versions de « rapport.txt », dans « " + scene_.live + "rapport.txt »");
    EXPECT_TRUE(scene_.dialogs.Messages().empty());
}

TEST_F(VersionsTest, RowsWithoutVersionsSayWhy) {
    scene_.Show(vireo::kLeftPanel, Set(3));
    // Created before the right panel is shown, so that its list holds the row. No comparison runs
    // in this test, so the live folder stays unpaired.
    scene_.tree.CreateFile("actuel/ailleurs.txt");
    scene_.Show(vireo::kRightPanel, scene_.live);
    struct Case {
        vireo::PanelPair panel;
        std::string row;
        std::string message;  // "" for none
    };
    const Case cases[] = {
        {vireo::kLeftPanel, "..", ""},
        {vireo::kLeftPanel, "", ""},  // nothing selected
        {vireo::kRightPanel, "ailleurs.txt",
         "Versions de ce fichier|Le fichier « ailleurs.txt » n'est dans aucune sauvegarde du "
         "profil (" +
             scene_.backup +
             ").\rPour un fichier du dossier actuel, comparez d'abord son dossier (panneau de "
             "droite) avec le même dossier dans une sauvegarde (panneau de gauche)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        scene_.dialogs.Clear();
        scene_.Select(c.panel, c.row);
        Scene::Choose(c.panel == vireo::kLeftPanel ? ids::kCmdLeftVersions
                                                   : ids::kCmdRightVersions);
        // An empty message means that no dialog at all is expected, not one with an empty text.
        EXPECT_EQ(scene_.dialogs.Messages(), c.message.empty()
                                                 ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.message});
        EXPECT_FALSE(platform::IsWindowOpen(ids::kVersionsWindow));
    }
    // One level up, where "Documents" is itself a row that can be selected.
    scene_.Show(vireo::kLeftPanel, scene_.tree.Path("Sauvegardes/Sauvegarde du 2024-06-01/"));
    scene_.dialogs.Clear();
    scene_.Select(vireo::kLeftPanel, "Documents");
    Scene::Choose(ids::kCmdLeftVersions);
    EXPECT_EQ(scene_.dialogs.Messages(),
              std::vector<std::string>{"Versions de ce fichier|Choisissez un fichier : un dossier "
                                       "n'a pas de versions."});
}

TEST_F(VersionsTest, EscapeClosesTheWindowAndTheProgramGoesOn) {
    scene_.Show(vireo::kLeftPanel, Set(3));
    ASSERT_TRUE(ShowVersionsOf(vireo::kLeftPanel, "rapport.txt"));
    // The key goes to the active window, so the versions window must be active before Escape is
    // pressed.
    platform::ActivateWindowById(ids::kVersionsWindow);
    ASSERT_TRUE(testing_support::WaitUntilActive(ids::kVersionsWindow));
    testing_support::PressKeyAsUser({platform::Key::Escape});
    EXPECT_TRUE(Scene::RunUntil([] { return !platform::IsWindowOpen(ids::kVersionsWindow); }));
    // Escape must close the versions window alone and leave the main one open.
    EXPECT_TRUE(platform::IsWindowOpen(ids::kMainWindow));
}

}  // namespace
