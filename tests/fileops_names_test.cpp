// Names that are not UTF-8 are addressed by their own bytes. Beside a file really named with
// the replacement character, both show alike, and every operation acts on the row chosen only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/view_selection.h"
#include "fileops/copy.h"
#include "fileops/delete_recycle.h"
#include "fileops/move.h"
#include "fileops/rename_newfolder.h"
#include "fileops_scene.h"
#include "platform/files.h"
#include "support/private_home.h"

namespace {

using fileops_test::Msg;
using fileops_test::Scene;
using fileops_test::Snapshot;

const testing_support::PrivateHome kHome("names");

// What a system writing Latin-1 names leaves, and a name that really holds U+FFFD: the list
// shows both as "caf\uFFFD.txt".
const std::string kLatin1 = "caf\xE9.txt";
const std::string kReplacement = "caf\xEF\xBF\xBD.txt";
const std::string kLatin1Folder = "photos \xE9t\xE9";

const std::string kAskDeleteAll =
    "Confirmez|Voulez-vous réellement supprimer tous les fichiers sélectionnés ?";
const std::string kAskRecycleAll =
    "Confirmez|Voulez-vous réellement envoyer tous les fichiers sélectionnés à la corbeille ?";
const std::string kCopyDone = "Copie de fichiers|La copie des fichiers sélectionnés est terminée";
const std::string kMoveDone =
    "Déplacement de fichiers|Le Déplacement des fichiers sélectionnés est terminé";

std::vector<std::string> Rows(int list) {
    std::vector<std::string> names;
    for (int row = 0; row < platform::FileListRowCount(list); ++row) {
        names.push_back(platform::FileListRowName(list, row));
    }
    return names;
}

// The two look-alikes in the left panel, each with content of its own.
void LookAlikes(Scene& s) {
    s.tree.CreateFile("source/" + kLatin1, "latin-1");
    s.tree.CreateFile("source/" + kReplacement, "remplacement");
}

struct NameCase {
    const char* operation;
    // Answers the dialogs and runs the command on the selected row.
    std::function<void(Scene&)> act;
    std::vector<std::string> messages;
    // Turns the tree as it was into the tree expected, for the chosen name.
    std::function<void(Snapshot&, const std::string& chosen)> change;
};

const NameCase kNameCases[] = {
    {"delete",
     [](Scene& s) {
         s.dialogs.AnswerYes();
         vireo::AskThenDeleteAll(vireo::kLeftPanel);
     },
     {kAskDeleteAll},
     [](Snapshot& t, const std::string& chosen) { t.erase("source/" + chosen); }},
    {"copy",
     [](Scene& s) {
         s.dialogs.AnswerText(s.target);
         vireo::CopySelection(vireo::kLeftPanel);
     },
     {kCopyDone},
     [](Snapshot& t, const std::string& chosen) { t["cible/" + chosen] = t["source/" + chosen]; }},
    {"move",
     [](Scene& s) {
         s.dialogs.AnswerText(s.target);
         vireo::MoveSelection(vireo::kLeftPanel);
     },
     {kMoveDone},
     [](Snapshot& t, const std::string& chosen) {
         t["cible/" + chosen] = t["source/" + chosen];
         t.erase("source/" + chosen);
     }},
    {"rename",
     [](Scene& s) {
         s.dialogs.AnswerText("renommé");
         vireo::RenameItem(vireo::kLeftPanel);
     },
     {},
     [](Snapshot& t, const std::string& chosen) {
         t["source/renommé.txt"] = t["source/" + chosen];
         t.erase("source/" + chosen);
     }},
    {"recycle",
     [](Scene& s) {
         s.dialogs.AnswerYes();
         vireo::AskThenRecycleAll(vireo::kLeftPanel);
     },
     {kAskRecycleAll},
     [](Snapshot& t, const std::string& chosen) { t.erase("source/" + chosen); }},
};

TEST(NamesAsBytes, TwoLookAlikesAreTwoRowsEachNamedByItsBytes) {
    Scene s;
    LookAlikes(s);
    s.Show(vireo::kLeftPanel, s.source);
    // Alike once shown, so their bytes decide the order.
    EXPECT_EQ(Rows(ids::kLeftList), (std::vector<std::string>{"..", kLatin1, kReplacement}));
}

TEST(NamesAsBytes, EachOperationActsOnTheChosenLookAlikeOnly) {
    for (const NameCase& c : kNameCases) {
        for (const std::string& chosen : {kLatin1, kReplacement}) {
            SCOPED_TRACE(std::string(c.operation) + " " +
                         (chosen == kLatin1 ? "latin-1" : "U+FFFD"));
            Scene s;
            LookAlikes(s);
            Snapshot expected = s.All();
            c.change(expected, chosen);
            ASSERT_TRUE(s.Select(vireo::kLeftPanel, {chosen}));

            c.act(s);

            EXPECT_EQ(s.Messages(), c.messages);
            EXPECT_EQ(s.All(), expected);
        }
    }
}

TEST(NamesAsBytes, TheTrashReceivesTheChosenLookAlike) {
    for (const std::string& chosen : {kLatin1, kReplacement}) {
        Scene s;
        // The trash keeps what it took before: a folder of its own keeps the names apart.
        const std::string folder = chosen == kLatin1 ? "un/" : "deux/";
        s.tree.CreateFile("source/" + folder + kLatin1, "latin-1");
        s.tree.CreateFile("source/" + folder + kReplacement, "remplacement");
        s.Show(vireo::kLeftPanel, s.source + folder);
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {chosen}));
        s.dialogs.AnswerYes();

        vireo::AskThenRecycleAll(vireo::kLeftPanel);

        EXPECT_EQ(s.Messages(), std::vector<std::string>{kAskRecycleAll});
        EXPECT_EQ(platform::PathKind(kHome.TrashFile(chosen)),
                  static_cast<long long>(chosen == kLatin1 ? 7 : 12));
    }
}

TEST(NamesAsBytes, AFolderThatIsNotUtf8OpensWithItsContentAndCopiesWhole) {
    Scene s;
    s.tree.CreateFile("source/" + kLatin1Folder + "/dedans.txt", "dedans");
    const std::string folder = s.source + kLatin1Folder + "/";
    s.Show(vireo::kLeftPanel, folder);
    EXPECT_EQ(Rows(ids::kLeftList), (std::vector<std::string>{"..", "dedans.txt"}));
    EXPECT_EQ(platform::ControlText(ids::kLeftPath), folder) << "the path field keeps the bytes";
    EXPECT_EQ(platform::ControlText(ids::kLeftCount), "1 fichier");

    s.Show(vireo::kLeftPanel, s.source);
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {kLatin1Folder}));
    s.dialogs.AnswerText(s.target);
    vireo::CopySelection(vireo::kLeftPanel);
    EXPECT_EQ(s.Messages(), std::vector<std::string>{kCopyDone});
    EXPECT_EQ(s.tree.Read("cible/" + kLatin1Folder + "/dedans.txt"), "dedans");
}

}  // namespace
