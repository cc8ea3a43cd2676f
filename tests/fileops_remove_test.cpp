// Delete and recycle: the six commands' questions and status texts, the permanent delete of
// read-only files and whole trees, failures named as described, the trash of a private home,
// and the drive list where a broken guard could reach no real disk.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/view_selection.h"
#include "fileops/delete_recycle.h"
#include "fileops/path_guards.h"
#include "fileops_scene.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/private_home.h"
#include "support/system_errors.h"
#ifndef _WIN32
#include "support/test_volumes.h"
#endif

namespace {

using fileops_test::DriveRow;
using fileops_test::Msg;
using fileops_test::Scene;
using fileops_test::Snapshot;
using files_test::MakeReadOnly;
using files_test::RemoveBranch;

// Each test builds a Scene with a source and a target folder, selects rows in a panel, queues the
// dialog answers, calls a delete or recycle procedure directly, then compares the messages, the
// files left and often the log. Answers must be queued before the call, since the procedure asks
// while it runs. The trash home is shared by the whole program, so a recycled name must not be
// reused between cases. The last two tests run their removals inside guards, because they aim at
// drives.
const testing_support::PrivateHome kHome("fileops");

const std::string kAskDeleteAll =
    "Voulez-vous réellement supprimer tous les fichiers sélectionnés ?";
const std::string kAskDelete = "Voulez-vous réellement supprimer les fichiers sélectionnés ?";
const std::string kAskRecycleAll =
    "Voulez-vous réellement envoyer tous les fichiers sélectionnés à la corbeille ?";
const std::string kAskRecycle =
    "Voulez-vous réellement envoyer les fichiers sélectionnés à la corbeille ?";
// The text follows the name directly and begins with a lone carriage return, then the letter n of
// "n'a": "Le Fichier occupe.txt" + CR + "n'a pu être supprimé...". Writing "\r\n" here would no
// longer match.
const std::string kNotRemoved = "\rn'a pu être supprimé. Il est peut-être en cours d'utilisation";
// Belongs to the progress window only; the status bar is expected to show its text without this
// ending.
const std::string kPleaseWait = "\r\n\r\nPatientez s'il vous plaît...";

std::string FolderNotDeleted(const std::string& name) {
    return Msg("Erreur!", "Le Dossier " + name + kNotRemoved);
}
std::string FileNotDeleted(const std::string& name) {
    return Msg("Erreur!", "Le Fichier " + name + kNotRemoved);
}
// Recycling names the item bare, with no "Le Dossier" or "Le Fichier" before it, so a file, a
// folder and a drive all give the same form.
std::string NotRecycled(const std::string& name) {
    return Msg("Erreur!", name + kNotRemoved);
}

// Takes a full path, so it can also look into the trash, which lies outside the scene's tree;
// anything found there counts, file or folder.
bool Exists(const std::string& path) {
    return platform::PathKind(path) != platform::kPathMissing;
}

// Each command with the procedure and the panel the dispatch table gives it.
struct RemovalCase {
    // The command is not dispatched: its number labels the trace and makes file names unique per
    // case.
    int command;
    void (*procedure)(vireo::PanelPair);
    vireo::PanelPair panel;  // the panel it acts on, with the right panel active
    // The text alone; the tests add the title "Confirmez" through Msg.
    std::string question;
    // Whether the removed file must turn up in the trash. A permanent delete must leave nothing
    // there.
    bool recycles;
};

// The left and right commands share a question and differ only by panel. The last two follow the
// active panel and use the wording without "tous", so their panel here is the right one, which the
// tests make active.
const RemovalCase kRemovalCases[] = {
    {ids::kCmdLeftDelete, vireo::AskThenDeleteAll, vireo::kLeftPanel, kAskDeleteAll, false},
    {ids::kCmdLeftRecycle, vireo::AskThenRecycleAll, vireo::kLeftPanel, kAskRecycleAll, true},
    {ids::kCmdRightDelete, vireo::AskThenDeleteAll, vireo::kRightPanel, kAskDeleteAll, false},
    {ids::kCmdRightRecycle, vireo::AskThenRecycleAll, vireo::kRightPanel, kAskRecycleAll, true},
    {ids::kCmdDelete, vireo::AskThenDelete, vireo::kRightPanel, kAskDelete, false},
    {ids::kCmdRecycle, vireo::AskThenRecycle, vireo::kRightPanel, kAskRecycle, true},
};

// Both panels select an item of the same name, so a wrong panel would go unnoticed by name; the
// snapshot of the whole tree catches a change on either side.
TEST(RemovalCommands, EachAsksItsOwnQuestionAndNoChangesNothing) {
    for (const RemovalCase& c : kRemovalCases) {
        SCOPED_TRACE(c.command);
        Scene s;
        s.tree.CreateFile("source/a.txt", "a");
        s.tree.CreateFile("cible/a.txt", "a");
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt"}));
        ASSERT_TRUE(s.Select(vireo::kRightPanel, {"a.txt"}));
        // Active on purpose even for the left commands: they must go by the panel they are given,
        // not by the active one.
        vireo::ActivePanel = vireo::kRightPanel;
        const Snapshot before = s.All();
        s.dialogs.AnswerNo();

        c.procedure(c.panel);

        EXPECT_EQ(s.Messages(), std::vector<std::string>{Msg("Confirmez", c.question)});
        EXPECT_EQ(s.dialogs.Requests()[0].icon, platform::MessageIcon::Question);
        EXPECT_EQ(s.dialogs.Requests()[0].buttons, platform::MessageButtons::YesNo);
        // The status field must be empty again once the question is answered with No.
        EXPECT_TRUE(platform::StatusFieldText(ids::kMainStatusBar, 2).empty());
        EXPECT_EQ(s.All(), before);
    }
}

TEST(RemovalCommands, YesRemovesTheSelectionOfTheirPanelOnly) {
    for (const RemovalCase& c : kRemovalCases) {
        SCOPED_TRACE(c.command);
        Scene s;
        // Names of their own: the trash keeps the names of what it took before.
        const std::string leftName = "gauche" + std::to_string(c.command) + ".txt";
        const std::string rightName = "droite" + std::to_string(c.command) + ".txt";
        const std::string left = s.tree.CreateFile("source/" + leftName, "g");
        const std::string right = s.tree.CreateFile("cible/" + rightName, "d");
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {leftName}));
        ASSERT_TRUE(s.Select(vireo::kRightPanel, {rightName}));
        vireo::ActivePanel = vireo::kRightPanel;
        s.dialogs.AnswerYes();

        c.procedure(c.panel);

        // One flag gives three expectations. For the left recycle command the left file is gone,
        // the right one remains and the trash holds the left name; for the left delete the trash
        // must not hold it.
        const bool onLeft = c.panel == vireo::kLeftPanel;
        EXPECT_EQ(Exists(left), !onLeft);
        EXPECT_EQ(Exists(right), onLeft);
        EXPECT_EQ(Exists(kHome.TrashFile(onLeft ? leftName : rightName)), c.recycles);
        // The single message is the question, so no failure was reported.
        EXPECT_EQ(s.Messages().size(), 1u);
        EXPECT_TRUE(platform::StatusFieldText(ids::kMainStatusBar, 2).empty());
    }
}

TEST(DeleteSelection, RemovesReadOnlyFilesAndWholeTreesButNeverDotDot) {
    Scene s;
    MakeReadOnly(s.tree.CreateFile("source/lecture.txt", "protégé"));
    s.tree.CreateFile("source/dossier/sous/deux.txt", "deux");
    MakeReadOnly(s.tree.CreateFile("source/dossier/protege.txt", "p"));
    s.tree.CreateDir("source/dossier/vide");
    // Sits in the parent of the source folder, where a removal that followed ".." would reach it,
    // as it would the target folder.
    s.tree.CreateFile("voisin.txt", "à côté de la source");
    s.Show(vireo::kLeftPanel, s.source);
    // Works on the active panel while the delete below reads the left one, so the left panel must
    // be the active one here.
    vireo::SelectAllItems(vireo::ActivePanel);
    s.dialogs.AnswerYes();

    vireo::AskThenDeleteAll(vireo::kLeftPanel);

    EXPECT_EQ(s.Messages(), std::vector<std::string>{Msg("Confirmez", kAskDeleteAll)});
    // Checks two things: is_empty throws when the path does not exist, so the source folder itself
    // must have survived the loss of its content.
    EXPECT_TRUE(std::filesystem::is_empty(s.source));
    EXPECT_EQ(s.tree.Read("voisin.txt"), "à côté de la source");
    EXPECT_TRUE(s.tree.Exists("cible"));
}

// Two held files at different depths. "sous/tenace.txt" keeps alive "sous" and "dossier" above it,
// while their free neighbours still go; "occupe.txt" fails on its own, and "libre.txt" goes
// without a message.
TEST(DeleteSelection, WhatResistsStaysWithTheFoldersLeadingToItAndIsNamed) {
    Scene s;
    s.tree.CreateFile("source/dossier/bon.txt", "bon");
    s.tree.CreateFile("source/dossier/sous/tenace.txt", "tenace");
    s.tree.CreateFile("source/dossier/autre/x.txt", "x");
    s.tree.CreateFile("source/occupe.txt", "occupé");
    s.tree.CreateFile("source/libre.txt", "libre");
    s.HoldUndeletable(s.tree.Path("source/dossier/sous/tenace.txt"));
    s.HoldUndeletable(s.tree.Path("source/occupe.txt"));
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"dossier", "libre.txt", "occupe.txt"}));
    // Expected state by subtraction: the full tree less what can be removed, so the two held files
    // and the folders above tenace.txt must remain.
    Snapshot expected = s.All();
    RemoveBranch(expected, "source/dossier/bon.txt");
    RemoveBranch(expected, "source/dossier/autre");
    RemoveBranch(expected, "source/libre.txt");
    s.dialogs.AnswerYes();

    vireo::AskThenDelete(vireo::kLeftPanel);

    EXPECT_EQ(s.Messages(),
              (std::vector<std::string>{Msg("Confirmez", kAskDelete), FolderNotDeleted("dossier"),
                                        FileNotDeleted("occupe.txt")}));
    EXPECT_EQ(s.dialogs.Requests()[1].icon, platform::MessageIcon::Error);
    EXPECT_EQ(s.All(), expected);
    // Meanwhile the status bar and the progress window say what runs; the main window stays
    // enabled for a removal.
    ASSERT_EQ(s.moments.size(), 3u);
    // One moment is recorded per dialog: index 0 is the question, 1 the error for "dossier", 2 the
    // one for "occupe.txt". The texts are read at the first error, while the removal is still
    // running.
    EXPECT_EQ(s.moments[1].statusText, "Suppression de fichiers en cours...");
    EXPECT_TRUE(s.moments[1].progressShown);
    EXPECT_EQ(s.moments[1].progressText, "Suppression de fichiers en cours..." + kPleaseWait);
    EXPECT_TRUE(s.moments[1].mainEnabled);
    // Checked after the return: failures must not leave the status text or the progress window
    // behind.
    EXPECT_TRUE(platform::StatusFieldText(ids::kMainStatusBar, 2).empty());
    EXPECT_FALSE(platform::IsWindowOpen(vireo::CurrentProgressWindow));
    // The folder is named with the first file that resisted.
    EXPECT_EQ(s.log.Lines(),
              (std::vector<std::string>{"kv.delete: delete folder \"" + s.source + "dossier\": " +
                                            platform::ErrorText(testing_support::kErrorInUse),
                                        "kv.delete: delete file \"" + s.source + "occupe.txt\": " +
                                            platform::ErrorText(testing_support::kErrorInUse)}));
    s.ExpectOneLogLinePerFailure("kv.delete");
}

TEST(RecycleSelection, SendsItemsToTheTrashAndNamesAFailureByItsNameAlone) {
    Scene s;
    s.tree.CreateFile("source/album/photo1.jpg", "1");
    s.tree.CreateFile("source/garder.txt", "garder");
    // The full path is kept because the file is removed from the disk below and the log line must
    // quote it.
    const std::string gone = s.tree.CreateFile("source/photo.jpg", "photo");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"album", "photo.jpg"}));
    // Gone from the disk while the list still shows it: the trash cannot take it.
    ASSERT_TRUE(std::filesystem::remove(gone));
    s.dialogs.AnswerYes();

    vireo::AskThenRecycleAll(vireo::kLeftPanel);

    EXPECT_EQ(s.Messages(), (std::vector<std::string>{Msg("Confirmez", kAskRecycleAll),
                                                      NotRecycled("photo.jpg")}));
    EXPECT_FALSE(s.tree.Exists("source/album"));
    // The folder goes to the trash whole, with its photo still under it.
    EXPECT_TRUE(Exists(kHome.TrashFile("album/photo1.jpg")));
    EXPECT_EQ(s.tree.Read("source/garder.txt"), "garder");
    ASSERT_EQ(s.moments.size(), 2u);
    // This status text has no dots at its end, unlike the one for deletion; the progress text has
    // them.
    EXPECT_EQ(s.moments[1].statusText, "Envoi de fichiers à la corbeille");
    EXPECT_EQ(s.moments[1].progressText, "Envoi de fichiers à la corbeille..." + kPleaseWait);
    EXPECT_TRUE(platform::StatusFieldText(ids::kMainStatusBar, 2).empty());
    EXPECT_EQ(s.log.Lines(), std::vector<std::string>{"kv.recycle: send to the trash \"" + gone +
                                                      "\": " + platform::ErrorText(ENOENT)});
    s.ExpectOneLogLinePerFailure("kv.recycle");
}

#ifndef _WIN32
// The net under the drive cases: it must kill the very first removal and refuse creations.
TEST(RemoveDeathTest, TheSealKillsTheFirstRemovalAndRefusesCreations) {
    // Without the filter the removal below would really run and the test would fail for no fault
    // of the code, so it is skipped.
    if (!fileops_test::SealAvailable()) {
        GTEST_SKIP() << "no system-call filter here";
    }
    // The fast style forks the running test, so the child sees this very tree; the threadsafe
    // style would start the test over in a new process.
    GTEST_FLAG_SET(death_test_style, "fast");
    testing_support::TempTree tree;
    const std::string folder = tree.Path("nouveau");
    // Exit code 1 stands for a creation that reported failure while the process lived on. A
    // removal, below, does not get that far: SIGSYS ends the process.
    EXPECT_EXIT(fileops_test::RunSealed([&] { return platform::CreateFolder(folder); }),
                ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(tree.Exists("nouveau"));
    const std::string file = tree.CreateFile("garde.txt", "garde");
    EXPECT_EXIT(fileops_test::RunSealed([&] { return platform::DeleteOneFile(file, true); }),
                ::testing::KilledBySignal(SIGSYS), "");
    // Read in the parent process: the content proves that the kill came before the file was
    // touched.
    EXPECT_EQ(tree.Read("garde.txt"), "garde");
}

#endif

TEST(RemoveDeathTest, DrivesAreNeverDeletedNorRecycled) {
    Scene s;
    // An empty path makes the panel show the drive list.
    s.Show(vireo::kLeftPanel, "");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {DriveRow()}));
    // Kept in the order of the calls below: delete, then recycle, each giving its question and its
    // refusal. A drive that is not deleted is named as a folder.
    std::vector<std::string> expected = {Msg("Confirmez", kAskDeleteAll),
                                         FolderNotDeleted(DriveRow()),
                                         Msg("Confirmez", kAskRecycleAll), NotRecycled(DriveRow())};
    // Stays empty when nothing could be mounted, and the right panel's calls are then left out,
    // along with their expected messages.
    std::string mountName;
#ifndef _WIN32  // Wine mounts no volume inside a folder
    // A mount point reached from its parent folder is a drive as well: one of the test's own,
    // since a volume that another test mounts meanwhile may stop answering or go away.
    const testing_support::MountedHere mounted("", s.tree.CreateDir("disques/cle"), false);
    if (mounted.Mounted()) {
        mountName = "cle";
        s.Show(vireo::kRightPanel, s.tree.Path("disques/"));
        ASSERT_TRUE(s.Select(vireo::kRightPanel, {mountName}));
        expected.insert(expected.end(),
                        {Msg("Confirmez", kAskDeleteAll), FolderNotDeleted(mountName),
                         Msg("Confirmez", kAskRecycleAll), NotRecycled(mountName)});
    }
#endif
    // Four rounds serve two procedures on two panels, each using a Yes for the question and an OK
    // for the error box. Without the mount only two rounds are used and the rest stay queued.
    for (int i = 0; i < 4; ++i) {
        s.dialogs.AnswerYes();
        s.dialogs.AnswerButton(platform::kAnswerOk);
    }
    // The comparison is handed back as the result instead of being checked by an EXPECT inside, so
    // the helper that runs the calls decides on it.
    fileops_test::RunWhereNoDriveIsHarmed([&] {
        vireo::AskThenDeleteAll(vireo::kLeftPanel);
        vireo::AskThenRecycleAll(vireo::kLeftPanel);
        if (!mountName.empty()) {
            vireo::AskThenDeleteAll(vireo::kRightPanel);
            vireo::AskThenRecycleAll(vireo::kRightPanel);
        }
        return fileops_test::SameMessages(s.Messages(), expected);
    });
}

}  // namespace
