// "Comparer les deux panneaux" through the real main window: a backup set in the left panel, a
// live folder in the right one; each row's state on both sides for a table of cases (FAT's two
// seconds, the daylight saving hour with and without its option, by content), the counts in the
// compare's window, a re-list and a navigation comparing again, and the compare turned off by
// its command and by closing its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "backup/folder_marks.h"
#include "backup_tools_scene.h"
#include "commands/compare_command.h"
#include "commands/compare_marks.h"
#include "commands/key_table.h"
#include "platform/controls.h"
#include "platform/filelist.h"
#include "platform/keys.h"
#include "platform/menus.h"
#include "platform/table.h"
#include "platform/windows.h"
#include "support/toolkit_probe.h"

namespace {

using backup_test::kBaseTime;
using backup_test::kSecond;
using backup_test::MakeFile;
using tools_test::Scene;

constexpr char kDriveList[] =
    "Un panneau montre la liste des lecteurs : ouvrez un dossier dans chacun pour les comparer.";

struct FileCase {
    std::string name;
    std::string backupContent;  // "" for none
    std::int64_t backupTime;
    std::string liveContent;  // "" for none
    std::int64_t liveTime;
};

constexpr std::int64_t t0 = kBaseTime;

const FileCase kFiles[] = {
    {"pareil.txt", "a", t0, "a", t0},
    {"fat.txt", "a", t0, "a", t0 + kSecond},  // within FAT's two seconds
    {"modifié.txt", "a", t0, "b", t0 + 10 * kSecond},
    {"ancien.txt", "a", t0 + 10 * kSecond, "b", t0},
    {"heure.txt", "a", t0, "b", t0 + 3600 * kSecond},  // across a daylight saving change
    {"copie.txt", "a", t0, "a", t0 + 60 * kSecond},    // the same bytes, later
    {"octets.txt", "ab", t0, "cd", t0},                // the same size and time
    {"taille.txt", "a", t0, "abc", t0},
    {"supprimé.txt", "a", t0, "", 0},
    {"nouveau.txt", "", 0, "a", t0},
    {"dossier/dedans.txt", "a", t0, "b", t0 + 10 * kSecond},
    {"dossier/tel quel.txt", "a", t0, "a", t0},
};

class CompareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene_.built);
        for (const FileCase& file : kFiles) {
            if (!file.backupContent.empty()) {
                MakeFile(scene_.tree, kSet + file.name, file.backupContent, file.backupTime);
            }
            if (!file.liveContent.empty()) {
                MakeFile(scene_.tree, "actuel/" + file.name, file.liveContent, file.liveTime);
            }
        }
        scene_.Show(vireo::kLeftPanel, scene_.tree.Path(kSet));
        scene_.Show(vireo::kRightPanel, scene_.live);
        // Both in details, where a reader hears each row's columns.
        platform::SetFileListViewMode(ids::kLeftList, platform::kViewDetails);
        platform::SetFileListViewMode(ids::kRightList, platform::kViewDetails);
    }

    // Turns the compare on and waits for its result.
    static bool CompareNow() {
        Scene::Choose(ids::kCmdCompare);
        return platform::IsWindowOpen(ids::kCompareWindow) && WaitForResult();
    }
    static bool WaitForResult() {
        return Scene::RunUntil([] {
            return vireo::CurrentComparison != nullptr &&
                   platform::ControlText(ids::kCompareStatus).starts_with("Comparaison terminée");
        });
    }

    // Each row's state as the panel's list tells a reader, after the row's size, type and date;
    // by name. Where the system's readers show less than the toolkit tells them (Wine), the
    // marks the compare gives the list.
    static std::map<std::string, std::string> StatesShown(vireo::PanelPair panel) {
        std::map<std::string, std::string> states;
        if (!testing_support::ReadersSeeTheToolkit()) {
            const backup::FolderMarks marks(
                *vireo::CurrentComparison,
                panel == vireo::kLeftPanel ? backup::Side::Left : backup::Side::Right, "");
            for (int row = 0; row < platform::FileListRowCount(panel.list); ++row) {
                const std::string name = platform::FileListRowName(panel.list, row);
                if (const std::optional<backup::RowMark> mark = marks.Find(name)) {
                    states[name] = vireo::MarkText(*mark);
                }
            }
            return states;
        }
        for (const testing_support::AccessibleItem& item :
             testing_support::AccessibleItemsOf(panel.list)) {
            if (item.row < 0 || item.column != platform::kColumnName) {
                continue;
            }
            for (const char* state : {"identique", "plus récent ici", "plus ancien ici",
                                      "seulement ici", "contenu différent", "illisible"}) {
                const std::size_t at = item.description.find(std::string(", ") + state);
                if (at != std::string::npos) {
                    states[item.name] = item.description.substr(at + 2);
                    break;
                }
            }
        }
        return states;
    }

    // The names the panel's list shows, ".." first.
    static std::vector<std::string> RowsShown(vireo::PanelPair panel) {
        std::vector<std::string> names;
        for (int row = 0; row < platform::FileListRowCount(panel.list); ++row) {
            names.push_back(platform::FileListRowName(panel.list, row));
        }
        std::sort(names.begin() + (names.empty() ? 0 : 1), names.end());
        return names;
    }

    static std::map<std::string, std::string> Counts() {
        std::map<std::string, std::string> counts;
        for (int row = 0; row < platform::TableRowCount(ids::kCompareCounts); ++row) {
            counts[testing_support::TableCellShown(ids::kCompareCounts, row, 0)] =
                testing_support::TableCellShown(ids::kCompareCounts, row, 1);
        }
        return counts;
    }

    const std::string kSet = "Sauvegardes/Sauvegarde du 2024-06-01/";
    Scene scene_;
};

TEST_F(CompareTest, EachRowOfBothListsGetsItsStateUnderEachRule) {
    struct Rule {
        const char* name;
        int checkBox;  // turned on for this rule, -1 for none
        std::map<std::string, std::string> left;
        std::map<std::string, std::string> right;
    };
    const std::map<std::string, std::string> byTimeLeft = {
        {"pareil.txt", "identique"},        {"fat.txt", "identique"},
        {"modifié.txt", "plus ancien ici"}, {"ancien.txt", "plus récent ici"},
        {"heure.txt", "plus ancien ici"},   {"copie.txt", "plus ancien ici"},
        {"octets.txt", "identique"},        {"taille.txt", "contenu différent"},
        {"supprimé.txt", "seulement ici"},  {"dossier", "identique, 1 différence à l'intérieur"},
    };
    const std::map<std::string, std::string> byTimeRight = {
        {"pareil.txt", "identique"},        {"fat.txt", "identique"},
        {"modifié.txt", "plus récent ici"}, {"ancien.txt", "plus ancien ici"},
        {"heure.txt", "plus récent ici"},   {"copie.txt", "plus récent ici"},
        {"octets.txt", "identique"},        {"taille.txt", "contenu différent"},
        {"nouveau.txt", "seulement ici"},   {"dossier", "identique, 1 différence à l'intérieur"},
    };
    auto withHour = [](std::map<std::string, std::string> states) {
        states["heure.txt"] = "identique";
        return states;
    };
    // The bytes decide between files of one size: the same bytes are the same file whatever
    // the times, other bytes at the same time (the hour apart counting as the same) differ in
    // content; other pairs keep their times' word.
    auto byContent = [](std::map<std::string, std::string> states) {
        states["octets.txt"] = "contenu différent";
        states["copie.txt"] = "identique";
        states["heure.txt"] = "contenu différent";
        return states;
    };
    const Rule rules[] = {
        {"size and time", -1, byTimeLeft, byTimeRight},
        {"the daylight hour", ids::kCompareDaylight, withHour(byTimeLeft), withHour(byTimeRight)},
        {"by content too", ids::kCompareByContent, byContent(withHour(byTimeLeft)),
         byContent(withHour(byTimeRight))},
    };
    ASSERT_TRUE(CompareNow());
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        if (rule.checkBox >= 0) {
            testing_support::ClickAsUser(rule.checkBox);
            Scene::RunQueued();
            ASSERT_TRUE(WaitForResult());
        }
        EXPECT_EQ(StatesShown(vireo::kLeftPanel), rule.left);
        EXPECT_EQ(StatesShown(vireo::kRightPanel), rule.right);
    }
    EXPECT_EQ(Counts(), (std::map<std::string, std::string>{
                            {"identique", "4"},
                            {"plus récent à gauche (plus ancien à droite)", "1"},
                            {"plus récent à droite (plus ancien à gauche)", "2"},
                            {"contenu différent", "3"},
                            {"seulement à gauche", "1"},
                            {"seulement à droite", "1"},
                            {"illisible", "0"},
                            {"noms sous une autre forme Unicode", "0"},
                        }));
    EXPECT_EQ(platform::ControlText(ids::kCompareStatus),
              "Comparaison terminée : 8 fichiers diffèrent.");
    EXPECT_TRUE(scene_.dialogs.Messages().empty());
}

TEST_F(CompareTest, TheFilterShowsOnlyTheRowsThatDiffer) {
    ASSERT_TRUE(CompareNow());
    const std::vector<std::string> everyRow = RowsShown(vireo::kLeftPanel);
    testing_support::ClickAsUser(ids::kCompareOnlyDiffering);
    Scene::RunQueued();
    EXPECT_EQ(RowsShown(vireo::kLeftPanel),
              (std::vector<std::string>{"..", "ancien.txt", "copie.txt", "dossier", "heure.txt",
                                        "modifié.txt", "supprimé.txt", "taille.txt"}));
    EXPECT_EQ(RowsShown(vireo::kRightPanel),
              (std::vector<std::string>{"..", "ancien.txt", "copie.txt", "dossier", "heure.txt",
                                        "modifié.txt", "nouveau.txt", "taille.txt"}));
    testing_support::ClickAsUser(ids::kCompareOnlyDiffering);
    Scene::RunQueued();
    EXPECT_EQ(RowsShown(vireo::kLeftPanel), everyRow);
    // Turned off, the compare leaves every row and no mark.
    testing_support::ClickAsUser(ids::kCompareOnlyDiffering);
    Scene::RunQueued();
    Scene::Choose(ids::kCmdCompare);
    EXPECT_EQ(RowsShown(vireo::kLeftPanel), everyRow);
    if (testing_support::ReadersSeeTheToolkit()) {
        for (const auto& item : testing_support::AccessibleItemsOf(ids::kLeftList)) {
            EXPECT_EQ(item.description.find("identique"), std::string::npos) << item.name;
        }
    }
}

TEST_F(CompareTest, ANavigationOfEitherPanelComparesTheNewPair) {
    ASSERT_TRUE(CompareNow());
    scene_.Navigate(vireo::kLeftPanel, scene_.tree.Path(kSet + "dossier/"));
    EXPECT_EQ(vireo::CurrentComparison, nullptr) << "the marks of another pair go at once";
    ASSERT_TRUE(WaitForResult());
    // The backup's folder against the whole live folder: nothing pairs.
    EXPECT_EQ(StatesShown(vireo::kLeftPanel),
              (std::map<std::string, std::string>{{"dedans.txt", "seulement ici"},
                                                  {"tel quel.txt", "seulement ici"}}));
    scene_.Navigate(vireo::kRightPanel, scene_.tree.Path("actuel/dossier/"));
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(StatesShown(vireo::kRightPanel),
              (std::map<std::string, std::string>{{"dedans.txt", "plus récent ici"},
                                                  {"tel quel.txt", "identique"}}));
    EXPECT_EQ(platform::ControlText(ids::kCompareFolders),
              "À gauche : " + scene_.tree.Path(kSet + "dossier/") +
                  "\nÀ droite : " + scene_.tree.Path("actuel/dossier/"));

    scene_.Navigate(vireo::kRightPanel, "");
    EXPECT_EQ(platform::ControlText(ids::kCompareStatus), kDriveList);
    EXPECT_EQ(vireo::CurrentComparison, nullptr);
}

TEST_F(CompareTest, AChangeOnDiskIsComparedAgainWhenTheListReLists) {
    ASSERT_TRUE(CompareNow());
    ASSERT_EQ(StatesShown(vireo::kRightPanel).at("pareil.txt"), "identique");
    backup_test::SetModified(scene_.tree.Path("actuel/pareil.txt"), t0 + 60 * kSecond);
    MakeFile(scene_.tree, "actuel/ajouté.txt", "a", t0);
    // The list sees the new file by itself, re-lists, and the compare follows.
    EXPECT_TRUE(Scene::RunUntil([] {
        const auto states = StatesShown(vireo::kRightPanel);
        return states.count("ajouté.txt") != 0 && states.at("pareil.txt") == "plus récent ici";
    }));
}

TEST_F(CompareTest, TheCommandOrClosingItsWindowTurnsTheCompareOff) {
    ASSERT_TRUE(CompareNow());
    Scene::Choose(ids::kCmdRightCompare);
    EXPECT_FALSE(platform::IsWindowOpen(ids::kCompareWindow));
    EXPECT_EQ(vireo::CurrentComparison, nullptr);
    EXPECT_FALSE(vireo::IsCompareOn());

    ASSERT_TRUE(CompareNow());
    // The close box queues a request and closes nothing itself; the program closes it.
    EXPECT_FALSE(testing_support::AskToCloseAsUser(ids::kCompareWindow));
    Scene::RunQueued();
    EXPECT_FALSE(platform::IsWindowOpen(ids::kCompareWindow));
    EXPECT_FALSE(vireo::IsCompareOn());
    EXPECT_EQ(vireo::CurrentComparison, nullptr);
    EXPECT_TRUE(platform::IsWindowOpen(ids::kMainWindow));
    // A navigation compares nothing now.
    scene_.Navigate(vireo::kLeftPanel, scene_.tree.Path(kSet + "dossier/"));
    EXPECT_FALSE(platform::IsWindowOpen(ids::kCompareWindow));
}

}  // namespace

namespace {

// The three keys, pressed as the user presses them in the main window, and the popup items
// that name them.
TEST_F(CompareTest, TheKeysOpenEachToolAndThePopupItemsNameThem) {
    vireo::EnableKeyboard();
    struct Case {
        platform::KeyStroke key;
        const char* keyName;
        int leftItem;
        int window;
    };
    const Case cases[] = {
        {{platform::Key::F2, platform::kShift},
         "Maj+F2",
         ids::kCmdLeftCompare,
         ids::kCompareWindow},
        {{platform::Key::LetterF, platform::kControl},
         "Ctrl+F",
         ids::kCmdLeftSearch,
         ids::kSearchWindow},
        {{platform::Key::LetterV, platform::kAlt},
         "Alt+V",
         ids::kCmdLeftVersions,
         ids::kVersionsWindow},
    };
    ASSERT_TRUE(scene_.Select(vireo::kLeftPanel, "pareil.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyName);
        platform::ActivateWindowById(ids::kMainWindow);
        platform::FocusControl(ids::kLeftList);
        ASSERT_TRUE(Scene::RunUntil([] { return platform::FocusedControl() == ids::kLeftList; }));
        testing_support::PressKeyAsUser(c.key);
        EXPECT_TRUE(Scene::RunUntil([&] { return platform::IsWindowOpen(c.window); }));
        for (const int menu : {ids::kLeftPopupMenu, ids::kRightPopupMenu}) {
            const int item = menu == ids::kLeftPopupMenu ? c.leftItem : c.leftItem + 10;
            for (int index = 0; index < platform::MenuEntryCount(menu); ++index) {
                if (platform::MenuEntryItem(menu, index) == item) {
                    EXPECT_EQ(platform::MenuEntryKeyName(menu, index), c.keyName);
                }
            }
        }
    }
    EXPECT_EQ(platform::MenuEntryKeyName(ids::kLeftPopupMenu, 0), "") << "the Parts' items";
}

}  // namespace
