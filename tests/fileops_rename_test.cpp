// Rename and new folder: the extension rule, the requester's texts and proposals, names that
// would leave the folder, taken names and the drive list, on real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileops/file_name_rules.h"
#include "fileops/rename_newfolder.h"
#include "fileops_scene.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/system_errors.h"

namespace {

using fileops_test::Msg;
using fileops_test::Scene;
using fileops_test::Snapshot;

// Two table tests check the pure rules, how a name splits at its extension and which names stay in
// their folder; the others run the rename and new folder commands on a Scene's real folders. The
// typed name is queued before the command runs, and a requester that finds no answer counts as
// cancelled. Requests() lists every dialog, so a refusal's box comes at index 1 after the
// requester, while Messages() leaves requesters out. A refused name must leave the tree as it was
// and write one log line.
struct SplitCase {
    const char* name;
    const char* base;
    // Without its dot.
    const char* extension;
    // Separates "rapport.", which has a dot with nothing after it, from "README", which has no
    // dot: both give an empty extension, but only the first sets this flag.
    bool hasExtension;
};

// Only the last dot counts, and a space anywhere after it cancels the split: "version 1.2 finale"
// would leave "2 finale" and so stays whole. A leading dot does not split ".bashrc", but
// ".config.old" splits at its second dot into ".config" and "old".
TEST(SplitExtension, TheTextAfterTheLastDotUnlessASpaceFollowsOrTheDotBeginsTheName) {
    const SplitCase cases[] = {
        {"rapport.txt", "rapport", "txt", true},
        {"README", "README", "", false},
        {"archive.tar.gz", "archive.tar", "gz", true},
        {".bashrc", ".bashrc", "", false},
        {"mon fichier. txt", "mon fichier. txt", "", false},
        {"mon fichier.txt", "mon fichier", "txt", true},
        {"version 1.2 finale", "version 1.2 finale", "", false},
        {"rapport.", "rapport", "", true},
        {".config.old", ".config", "old", true},
        {"", "", "", false},
        {"Vid\xc3\xa9o.mp4", "Vid\xc3\xa9o", "mp4", true},
        {"notes de r\xc3\xa9union.doc x", "notes de r\xc3\xa9union.doc x", "", false},
    };
    for (const SplitCase& c : cases) {
        const vireo::SplitName split = vireo::SplitExtension(c.name);
        EXPECT_EQ(split.base, c.base) << c.name;
        EXPECT_EQ(split.extension, c.extension) << c.name;
        EXPECT_EQ(split.hasExtension, c.hasExtension) << c.name;
    }
}

// Both slashes are refused on every system, so a name with a backslash fails even where the file
// system would accept it. The empty name and the two dot names are refused too, since they name no
// new item.
TEST(IsPlainName, OnlyANameThatStaysInItsFolder) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"Nouveau dossier", true},
        {"\xc3\xa9t\xc3\xa9", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a\\b", false},
        {"a/b", false},
        {"..\\haut", false},
        {"C:\\", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vireo::IsPlainName(c.name), c.plain) << c.name;
    }
}

// One text for every cause, without the name typed; only the log tells the causes apart.
const std::string kCannotCreate =
    Msg("ERREUR!", "Une erreur a empêché la création de votre nouveau dossier.");

// Takes the item's present name, not the one typed.
std::string CannotRename(const std::string& name) {
    return Msg("Erreur!", "Impossible de renommer " + name);
}

// The selection and the typed answer must be in place before this call, which reads both.
void RenameLeft() {
    vireo::RenameItem(vireo::kLeftPanel);
}

struct RenameCase {
    const char* item;  // under source/; a trailing "/" makes it a folder
    // What the requester offers: the name without its extension for a file, the whole name for a
    // folder.
    const char* proposal;
    // Typed without an extension, as the user sees it; the command puts the old one back.
    const char* typed;
    const char* result;  // under source/ afterwards
};

// For "archive.tar.gz" the requester offers "archive.tar", and typing "sauvegarde" gives
// "sauvegarde.gz". For the folder "photos.2023" the dot means nothing: the whole name is offered,
// and "vacances" does not become "vacances.2023".
TEST(RenameItem, AFileKeepsItsExtensionAFolderTakesTheWholeName) {
    const RenameCase cases[] = {
        {"rapport.txt", "rapport", "bilan", "bilan.txt"},
        {"README", "README", "LISEZMOI", "LISEZMOI"},
        {"archive.tar.gz", "archive.tar", "sauvegarde", "sauvegarde.gz"},
        {".bashrc", ".bashrc", ".profile", ".profile"},
        {"mon fichier. txt", "mon fichier. txt", "autre", "autre"},
        {"photos.2023/", "photos.2023", "vacances", "vacances"},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.item);
        Scene s;
        std::string item = c.item;
        const bool folder = item.ends_with('/');
        if (folder) {
            // The slash only marks a folder in the table; the row in the list and the paths built
            // below go without it.
            item.pop_back();
            // A file inside lets the final read prove that the folder was renamed with its
            // content, not created anew.
            s.tree.CreateFile("source/" + item + "/dedans.txt", "dedans");
        } else {
            s.tree.CreateFile("source/" + item, "contenu");
        }
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {item}));
        s.dialogs.AnswerText(c.typed);

        RenameLeft();

        // Stops the test here if there is no request, since the next line takes a reference to the
        // first one.
        ASSERT_EQ(s.dialogs.Requests().size(), 1u);
        const platform::DialogRequest& asked = s.dialogs.Requests()[0];
        EXPECT_EQ(asked.kind, platform::DialogKind::TextRequester);
        EXPECT_EQ(asked.title, "Renommer");
        EXPECT_EQ(asked.text, "Saisissez le nouveau nom :");
        EXPECT_EQ(asked.defaultText, c.proposal);
        EXPECT_FALSE(s.tree.Exists("source/" + item));
        const std::string result = std::string("source/") + c.result;
        EXPECT_EQ(s.tree.Read(folder ? result + "/dedans.txt" : result),
                  folder ? "dedans" : "contenu");
    }
}

TEST(RenameItem, OnlyTheFirstSelectedItemAndNothingForDotDotOrACancel) {
    Scene s;
    s.tree.CreateFile("source/a.txt", "a");
    s.tree.CreateFile("source/b.txt", "b");
    // Given in reverse order on purpose: "a.txt" is the one renamed, so "first" means first in the
    // list, not first selected.
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"b.txt", "a.txt"}));
    s.dialogs.AnswerText("premier");
    RenameLeft();
    EXPECT_EQ(s.tree.Read("source/premier.txt"), "a");
    EXPECT_EQ(s.tree.Read("source/b.txt"), "b");

    // Forgets the earlier requester, so that the counts below start from zero.
    s.dialogs.Clear();
    // Taken after the first rename, so it holds "premier.txt" and "b.txt".
    const Snapshot before = s.All();
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {}));
    RenameLeft();
    // ".." is the top row and so the first item selected; the command stops there and does not go
    // on to "b.txt".
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"..", "b.txt"}));
    RenameLeft();
    EXPECT_TRUE(s.dialogs.Requests().empty()) << "no item, or '..' first: nothing is asked";

    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"b.txt"}));
    RenameLeft();  // the requester is cancelled
    // The request is the cancelled requester itself; no message follows it.
    EXPECT_EQ(s.dialogs.Requests().size(), 1u);
    EXPECT_TRUE(s.Messages().empty());
    EXPECT_EQ(s.All(), before);
}

TEST(RenameItem, TakenNamesAndNamesLeavingTheFolderAreRefused) {
    // "b" is taken, "../dehors" would land beside the source folder, and "sous/dedans" would move
    // the file into a folder that exists, where a plain rename could succeed. Hence the check on
    // the name itself.
    const char* const refused[] = {"b", "../dehors", "sous/dedans", "sous\\dedans", ".", ".."};
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        Scene s;
        s.tree.CreateFile("source/a", "a");
        s.tree.CreateFile("source/b", "b");
        s.tree.CreateDir("source/sous");
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a"}));
        const Snapshot before = s.All();
        s.dialogs.AnswerText(typed);
        RenameLeft();
        EXPECT_EQ(s.Messages(), std::vector<std::string>{CannotRename("a")});
        EXPECT_EQ(s.dialogs.Requests()[1].icon, platform::MessageIcon::Error);
        EXPECT_EQ(s.All(), before);
        // The user sees the same box for each cause, so each refusal must also leave its line in
        // the log.
        s.ExpectOneLogLinePerFailure("kv.rename");
    }
    // A folder onto an existing folder's name, and a drive of the drive list.
    Scene s;
    s.tree.CreateDir("source/un");
    s.tree.CreateDir("source/deux");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"un"}));
    const Snapshot before = s.All();
    s.dialogs.AnswerText("deux");
    RenameLeft();
    s.Show(vireo::kLeftPanel, "");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {fileops_test::DriveRow()}));
    // No answer is queued here, and a cancelled requester would give no message: the drive is
    // refused without a name being asked for.
    RenameLeft();
    EXPECT_EQ(s.Messages(), (std::vector<std::string>{CannotRename("un"),
                                                      CannotRename(fileops_test::DriveRow())}));
    EXPECT_EQ(s.All(), before);
    // The two refusals differ in the log: the taken name carries the system's error and a target
    // ending in a slash, as a folder's, while the drive is turned down by the program with a
    // reason of its own and no target.
    EXPECT_EQ(s.log.Lines(),
              (std::vector<std::string>{
                  "kv.rename: rename \"" + s.source + "un\" to \"" + s.tree.Path("source/deux/") +
                      "\": " + platform::ErrorText(testing_support::kErrorExists),
                  "kv.rename: rename \"" + fileops_test::DriveRow() +
                      "\": refused: the panel shows the drive list, which is no "
                      "folder"}));
}

TEST(NewFolder, CreatesTheFolderWithoutTrailingSpaces) {
    Scene s;
    // The three spaces at the end must be gone from the folder's name.
    s.dialogs.AnswerText("Nouveau dossier   ");
    vireo::NewFolder(vireo::kLeftPanel);
    ASSERT_EQ(s.dialogs.Requests().size(), 1u);
    const platform::DialogRequest& asked = s.dialogs.Requests()[0];
    EXPECT_EQ(asked.kind, platform::DialogKind::TextRequester);
    EXPECT_EQ(asked.title, "Créer un nouveau dossier");
    EXPECT_EQ(asked.text, "Saisissez le nom de votre dossier");
    // Unlike a rename, nothing is proposed.
    EXPECT_TRUE(asked.defaultText.empty());
    EXPECT_EQ(platform::PathKind(s.tree.Path("source/Nouveau dossier")), platform::kPathFolder);
    // As the folder lists itself: Windows' own calls would find "a   " under "a" as well.
    s.Show(vireo::kLeftPanel, s.source);
    // Two rows: ".." at 0 and the new folder at 1. The count is asserted first because row 1 is
    // read next.
    ASSERT_EQ(platform::FileListRowCount(ids::kLeftList), 2);
    EXPECT_EQ(platform::FileListRowName(ids::kLeftList, 1), "Nouveau dossier");

    // Cancelled: nothing.
    s.dialogs.Clear();
    // With no answer queued the requester is cancelled, which must not be taken for an empty name
    // and bring up the warning.
    vireo::NewFolder(vireo::kLeftPanel);
    EXPECT_TRUE(s.Messages().empty());
}

TEST(NewFolder, TakenInvalidOrOutsideNamesAndTheDriveListShowTheWarning) {
    // The last two depend on the trimming: ".. " becomes ".." and "   " becomes empty, so the name
    // has to be checked after its trailing spaces are cut, not before.
    const char* const refused[] = {"existe", "../dehors", "a/b", "a\\b", ".", "..", ".. ", "   "};
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        Scene s;
        s.tree.CreateDir("source/existe");
        const Snapshot before = s.All();
        s.dialogs.AnswerText(typed);
        vireo::NewFolder(vireo::kLeftPanel);
        EXPECT_EQ(s.Messages(), std::vector<std::string>{kCannotCreate});
        // A warning here, where a failed rename shows an error icon.
        EXPECT_EQ(s.dialogs.Requests()[1].icon, platform::MessageIcon::Warning);
        EXPECT_EQ(s.All(), before);
        s.ExpectOneLogLinePerFailure("kv.folder");
    }
    Scene s;
    s.tree.CreateDir("source/absent");
    s.Show(vireo::kLeftPanel, s.tree.Path("source/absent/"));
    // Gone while shown. Moved away rather than deleted: Wine removes a folder only once nobody
    // holds it open, and the list watching it does.
    std::filesystem::rename(s.tree.Path("source/absent"), s.tree.Path("parti"));
    // The name is valid and the panel still shows the old path, so the failure comes from the
    // system when the folder is created.
    s.dialogs.AnswerText("orphelin");
    vireo::NewFolder(vireo::kLeftPanel);
    s.Show(vireo::kLeftPanel, "");
    // The log below quotes "disque": here the name is asked for first and the drive list refused
    // afterwards, the reverse of a rename.
    s.dialogs.AnswerText("disque");
    vireo::NewFolder(vireo::kLeftPanel);
    EXPECT_EQ(s.Messages(), (std::vector<std::string>{kCannotCreate, kCannotCreate}));
    // The drive list has an empty path, so joining it to the name would give "disque" in the
    // working directory, or "/disque" at the root with a slash between. Neither may appear.
    EXPECT_FALSE(std::filesystem::exists("disque"));
    EXPECT_FALSE(std::filesystem::exists("/disque"));
    // Same warning twice, two different causes: a parent folder that is gone, reported by the
    // system, and the drive list, refused by the program.
    EXPECT_EQ(s.log.Lines(),
              (std::vector<std::string>{
                  "kv.folder: create folder \"" + s.tree.Path("source/absent/orphelin") +
                      "\": " + platform::ErrorText(testing_support::kErrorNoSuchPath),
                  "kv.folder: create folder \"disque\": refused: the panel shows the drive list, "
                  "which is no folder"}));
}

}  // namespace
