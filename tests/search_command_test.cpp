// "Rechercher dans la sauvegarde" through the real window: names typed into its field found
// below the profile's backup folder without case or accents, as the engine finds them; a
// result's folder shown in the left panel with its row selected; "Supprimés depuis" without a
// compare and with one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "backup/backup_paths.h"
#include "backup/search_index.h"
#include "backup_tools_scene.h"
#include "platform/controls.h"
#include "platform/table.h"
#include "platform/windows.h"
#include "support/toolkit_probe.h"

namespace {

using tools_test::Scene;

constexpr char kNoComparison[] =
    "Aucune comparaison en cours : montrez une sauvegarde dans le panneau de gauche et le dossier "
    "actuel dans celui de droite, puis « Comparer les deux panneaux » (Maj+F2).";

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene_.built);
        // The files are made before the search is opened, so that they are already there when it
        // reads the backup. The two sets share some names, which lets a single text match in both.
        for (const char* file : {"Sauvegarde du 2024-06-01/Documents/Résumé.txt",
                                 "Sauvegarde du 2024-06-01/Documents/resume-final.docx",
                                 "Sauvegarde du 2024-06-01/Documents/CV.pdf",
                                 "Sauvegarde du 2024-06-01/Été 2023/p1.jpg",
                                 "Sauvegarde du 2024-06-01/Œuvres/liste.txt",
                                 "Sauvegarde du 2024-06-02/Documents/RÉSUMÉ.TXT",
                                 "Sauvegarde du 2024-06-02/Documents/CV.pdf",
                                 "Sauvegarde du 2024-06-02/Documents/lettre.txt"}) {
            scene_.tree.CreateFile(std::string("Sauvegardes/") + file, "x");
        }
        Scene::Choose(ids::kCmdLeftSearch);
        ASSERT_TRUE(platform::IsWindowOpen(ids::kSearchWindow));
        // The status begins with "Tapez" once the search is ready for a text. Typing goes to
        // whichever control has the focus, so the window and its field are checked as well before
        // a test begins.
        ASSERT_TRUE(Scene::RunUntil([] {
            return platform::ControlText(ids::kSearchStatus).starts_with("Tapez");
        })) << platform::ControlText(ids::kSearchStatus);
        ASSERT_TRUE(testing_support::WaitUntilActive(ids::kSearchWindow));
        ASSERT_EQ(platform::FocusedControl(), ids::kSearchField);
    }

    // Types into the field as the user does, and lets the program answer.
    static void Type(const std::string& text) {
        // The keys are only posted as events. Without RunQueued the checks that follow could see
        // the results of the previous text.
        testing_support::TypeAsUser(text);
        Scene::RunQueued();
    }
    // The field emptied first, as the user empties it (its last letter erased).
    static void Retype(const std::string& text) {
        // A single letter needs a single Backspace, however long the previous text was. The field
        // thus becomes empty through a key press, and the program sees an edit like any other.
        platform::SetControlText(ids::kSearchField, "x");
        testing_support::PressKeyAsUser({platform::Key::Backspace});
        Type(text);
    }

    // The results shown, "name | folder", in order of their texts.
    static std::vector<std::string> Shown() {
        // The sort is by bytes, and expected lists must be written in that order: "RÉSUMÉ.TXT"
        // comes before "Résumé.txt" because É is C3 89 and é is C3 A9, and "resume-final.docx"
        // follows because "r" sorts after "R".
        std::vector<std::string> lines = Scene::TableLines(ids::kSearchResults, 2);
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // What the engine itself finds for `typed` over the same folder, in the same words.
    std::vector<std::string> EngineFinds(const std::string& typed) const {
        backup::Progress progress;
        const std::optional<backup::SearchIndex> index =
            backup::SearchIndex::Build(scene_.backup, progress);
        std::vector<std::string> lines;
        if (!index) {
            return lines;
        }
        for (const std::uint32_t entry : index->FindAll(backup::SearchText(typed))) {
            const std::string name(index->Tree().NameOf(entry));
            const std::string path = index->PathOf(entry);
            // Cutting the name off the end of the full path leaves its parent folder: a path
            // ending in "/Documents/CV.pdf" loses 6 bytes and ends in "/Documents/". That folder
            // is then made relative to the backup, as in the table's second column.
            lines.push_back(
                name + " | " +
                *backup::RelativeBelow(scene_.backup, path.substr(0, path.size() - name.size())));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static std::string Folder(const std::string& relative) { return backup_test::Native(relative); }

    Scene scene_;
};

TEST_F(SearchTest, EachTextTypedFindsTheNamesWithoutCaseOrAccents) {
    const std::string set1 = "Sauvegarde du 2024-06-01";
    const std::string set2 = "Sauvegarde du 2024-06-02";
    struct Case {
        std::string typed;  // typed after what the case before typed, or alone after "|"
        std::vector<std::string> found;
    };
    // The second case continues the first, so the field holds "resumé.t". That still matches
    // "Résumé.txt" in both spellings but drops "resume-final.docx", where a hyphen follows
    // "resume". "ETE" shows that folders are found too, and "oeuvre" that the ligature Œ matches
    // its two letters.
    const Case cases[] = {
        {"resu",
         {"RÉSUMÉ.TXT | " + Folder(set2 + "/Documents"),
          "Résumé.txt | " + Folder(set1 + "/Documents"),
          "resume-final.docx | " + Folder(set1 + "/Documents")}},
        {"mé.t",
         {"RÉSUMÉ.TXT | " + Folder(set2 + "/Documents"),
          "Résumé.txt | " + Folder(set1 + "/Documents")}},
        {"|ETE", {"Été 2023 | " + Folder(set1)}},
        {"|oeuvre", {"Œuvres | " + Folder(set1)}},
        {"|*.pdf",
         {"CV.pdf | " + Folder(set1 + "/Documents"), "CV.pdf | " + Folder(set2 + "/Documents")}},
        {"|introuvable", {}},
    };
    // Holds the whole text expected in the field, since a case without "|" adds to what is already
    // there.
    std::string typed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.typed.starts_with("|")) {
            typed = c.typed.substr(1);
            Retype(typed);
        } else {
            typed += c.typed;
            Type(c.typed);
        }
        // Checked first and fatally, so that a lost key press is reported as such and not as a
        // wrong search result.
        ASSERT_EQ(platform::ControlText(ids::kSearchField), typed);
        EXPECT_EQ(Shown(), c.found);
        // The written list pins the expected names, and the engine's answer shows that the window
        // neither filters nor adds anything of its own.
        EXPECT_EQ(Shown(), EngineFinds(typed));
        const std::size_t n = c.found.size();
        // The three wordings depend on the count: none gives "Aucun résultat.", one gives "1
        // résultat." and three give "3 résultats."
        EXPECT_EQ(platform::ControlText(ids::kSearchStatus),
                  n == 0 ? "Aucun résultat."
                         : std::to_string(n) + (n == 1 ? " résultat." : " résultats."));
    }
    Retype("");
    EXPECT_EQ(platform::TableRowCount(ids::kSearchResults), 0);
    // An empty text lists nothing instead of everything, and the hint returns. The 14 names are
    // the 8 files and 6 folders made in SetUp: two sets, a Documents folder in each, "Été 2023"
    // and "Œuvres". The backup folder itself is not counted.
    EXPECT_EQ(platform::ControlText(ids::kSearchStatus),
              "Tapez une partie du nom, ou un modèle comme *.docx, sans souci des majuscules ni "
              "des accents. 14 noms dans la sauvegarde.");
}

TEST_F(SearchTest, AChosenResultIsShownInTheLeftPanelWithItsRowSelected) {
    // Only the second set has a "lettre.txt", so row 0 is certain to be the wanted one.
    Type("lettre");
    ASSERT_EQ(platform::TableRowCount(ids::kSearchResults), 1);
    testing_support::DoubleClickTableRowAsUser(ids::kSearchResults, 0);
    Scene::RunQueued();
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList),
              scene_.tree.Path("Sauvegardes/Sauvegarde du 2024-06-02/Documents/"));
    EXPECT_EQ(Scene::Selected(vireo::kLeftPanel), std::vector<std::string>{"lettre.txt"});
    EXPECT_TRUE(platform::IsWindowOpen(ids::kSearchWindow)) << "the search goes on";
}

TEST_F(SearchTest, DeletedSinceNeedsTheCompareAndShowsWhatTheLiveFolderLacks) {
    // The box is ticked before any compare exists. It stays ticked, and the status explains what
    // is missing while the table stays empty.
    testing_support::ClickAsUser(ids::kSearchDeleted);
    Scene::RunQueued();
    ASSERT_TRUE(platform::IsControlChecked(ids::kSearchDeleted));
    EXPECT_EQ(platform::ControlText(ids::kSearchStatus), kNoComparison);
    EXPECT_EQ(platform::TableRowCount(ids::kSearchResults), 0);

    // The second set against a live folder that still has one of its three files.
    scene_.tree.CreateFile("actuel/Documents/lettre.txt", "x");
    scene_.Show(vireo::kLeftPanel, scene_.tree.Path("Sauvegardes/Sauvegarde du 2024-06-02/"));
    scene_.Show(vireo::kRightPanel, scene_.live);
    Scene::Choose(ids::kCmdCompare);
    // The comparison is not there as soon as the command returns, so the test waits for its result
    // before it reads the table.
    ASSERT_TRUE(Scene::RunUntil([] { return vireo::CurrentComparison != nullptr; }));
    const std::string documents = Folder("Sauvegarde du 2024-06-02/Documents");
    // "lettre.txt" still exists in the live folder, which leaves the other two files of the set.
    // The Documents folder exists on both sides and is not listed.
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"CV.pdf | " + documents, "RÉSUMÉ.TXT | " + documents}));
    EXPECT_TRUE(platform::ControlText(ids::kSearchStatus).starts_with("2 fichiers supprimés"));
    // The compare's window came in front: the user goes back to the search.
    platform::ActivateWindowById(ids::kSearchWindow);
    platform::FocusControl(ids::kSearchField);
    // Activating a window takes effect only as events are handled, and letters typed before the
    // focus arrives would go elsewhere.
    ASSERT_TRUE(Scene::RunUntil([] { return platform::FocusedControl() == ids::kSearchField; }));
    // The text narrows the deleted files instead of starting a search of the whole backup: "cv"
    // keeps one of the two, and the "CV.pdf" of the first set does not appear.
    Type("cv");
    ASSERT_EQ(platform::ControlText(ids::kSearchField), "cv");
    EXPECT_EQ(Shown(), std::vector<std::string>{"CV.pdf | " + documents});

    // Turned off, the compare takes its deleted files with it.
    Scene::Choose(ids::kCmdCompare);
    EXPECT_EQ(platform::ControlText(ids::kSearchStatus), kNoComparison);
    EXPECT_EQ(platform::TableRowCount(ids::kSearchResults), 0);
    // With the box cleared, the "cv" still in the field applies to the whole backup again and
    // finds the file in both sets.
    testing_support::ClickAsUser(ids::kSearchDeleted);
    Scene::RunQueued();
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"CV.pdf | " + Folder("Sauvegarde du 2024-06-01/Documents"),
                                        "CV.pdf | " + documents}));
}

}  // namespace
