// Copy: the destination chooser and the folder it remembers, the messages of the walk, what
// the program shows meanwhile, and the fault cases on real folders, checked byte for byte.
#include <gtest/gtest.h>

#include "fileops/copy.h"
#include "fileops/failure_log.h"
#include "fileops/move.h"
#include "fileops_scene.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/system_errors.h"

namespace {

using fileops_test::DriveRow;
using fileops_test::Msg;
using fileops_test::Scene;
using fileops_test::Snapshot;
using files_test::Bytes;
using files_test::CopyBranch;
using files_test::MakeReadOnly;

const std::string kChooserTitle = "Sélectionnez le répertoire de destination";
// Messages are compared as one string, title and text joined by a bar.
const std::string kDone = "Copie de fichiers|La copie des fichiers sélectionnés est terminée";
const std::string kProgress = "Copie des fichiers en cours...\r\n\r\nPatientez s'il vous plaît...";

// The message names the file without its folder, and its line break is a lone \r, unlike the \r\n
// of the progress text.
std::string FileNotCopied(const std::string& name) {
    return Msg("Erreur!", "Le Fichier " + name +
                              "\rn'a pu être copié. Il est peut-être en cours d'utilisation");
}

std::string FolderNotCopied(const std::string& name) {
    return Msg("Erreur!", "Le Dossier " + name +
                              "\rn'a pu être copié. Il est peut-être en cours d'utilisation");
}

void CopyLeft() {
    vireo::CopySelection(vireo::kLeftPanel);
}

TEST(CopySelection, ReplacesFilesMergesFoldersAndSaysItIsDone) {
    Scene s;
    s.tree.CreateFile("source/a.txt", "nouveau a");
    s.tree.CreateFile("source/b.txt", "pas choisi");
    s.tree.CreateFile("source/dossier/un.txt", "nouveau un");
    s.tree.CreateFile("source/dossier/sous/deux.txt", "deux");
    s.tree.CreateDir("source/dossier/vide");
    s.tree.CreateDir("source/rien");
    s.tree.CreateFile("cible/a.txt", "ancien a");
    // This read-only file lies inside a selected folder and is replaced, as checked below. A
    // read-only target of a directly selected file is refused instead; the fault cases cover that
    // one.
    MakeReadOnly(s.tree.CreateFile("cible/dossier/un.txt", "ancien un"));
    s.tree.CreateFile("cible/dossier/seul.txt", "seulement ici");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt", "dossier", "rien"}));
    // The answer is queued before the copy starts, because CopyLeft() runs the chooser and the
    // whole walk before it returns.
    s.dialogs.AnswerText(s.target);

    CopyLeft();

    const auto& requests = s.dialogs.Requests();
    // The chooser and the completion message are the only two dialogs, so existing files are
    // replaced without a question.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, platform::DialogKind::FolderChooser);
    EXPECT_EQ(requests[0].title, kChooserTitle);
    EXPECT_EQ(requests[0].startFolder, s.source);
    EXPECT_EQ(s.Messages(), std::vector<std::string>{kDone});
    EXPECT_EQ(requests[1].icon, platform::MessageIcon::Information);
    // Both windows are back to normal before the completion message.
    EXPECT_FALSE(s.moments[1].progressShown);
    // moments[i] holds what the windows showed when requests[i] was raised, so index 1 is the
    // completion message.
    EXPECT_TRUE(s.moments[1].mainEnabled);

    EXPECT_EQ(s.tree.Read("cible/a.txt"), "nouveau a");
    EXPECT_EQ(s.tree.Read("cible/dossier/un.txt"), "nouveau un");
    // Merging leaves files that exist only in the destination folder alone.
    EXPECT_EQ(s.tree.Read("cible/dossier/seul.txt"), "seulement ici");
    EXPECT_EQ(s.tree.Read("cible/dossier/sous/deux.txt"), "deux");
    EXPECT_TRUE(s.tree.Exists("cible/dossier/vide"));
    EXPECT_TRUE(s.tree.Exists("cible/rien"));
    EXPECT_FALSE(s.tree.Exists("cible/b.txt"));
    // The source is still there, which sets a copy apart from a move.
    EXPECT_EQ(s.tree.Read("source/a.txt"), "nouveau a");
    EXPECT_EQ(vireo::LastDestinationFolder, s.target);
}

TEST(CopySelection, ChooserStartsInTheSourceFolderThenInTheLastConfirmedOne) {
    Scene s;
    s.tree.CreateFile("source/a.txt", "a");
    const std::string other = s.tree.CreateDir("ailleurs");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt"}));

    // Cancelled: nothing is shown, nothing remembered, nothing copied.
    CopyLeft();
    // With no answer queued the chooser counts as cancelled, and not even the completion message
    // follows.
    ASSERT_EQ(s.dialogs.Requests().size(), 1u);
    EXPECT_EQ(s.dialogs.Requests()[0].startFolder, s.source);
    // This is a global that the previous test leaves filled, so the check relies on it being empty
    // when a Scene starts.
    EXPECT_TRUE(vireo::LastDestinationFolder.empty());
    EXPECT_FALSE(s.tree.Exists("cible/a.txt"));

    s.dialogs.AnswerText(s.target);
    CopyLeft();
    // Requests accumulate until Clear(), so index 1 is this second chooser. It still opens on the
    // source because the cancelled one stored nothing.
    EXPECT_EQ(s.dialogs.Requests()[1].startFolder, s.source);
    EXPECT_EQ(vireo::LastDestinationFolder, s.target);

    // From the other panel, and for a move, the chooser opens on the last confirmed folder.
    s.dialogs.Clear();
    // The right panel shows the target folder, where the copy just above has put a.txt.
    ASSERT_TRUE(s.Select(vireo::kRightPanel, {"a.txt"}));
    vireo::CopySelection(vireo::kRightPanel);
    vireo::MoveSelection(vireo::kRightPanel);
    // Both choosers were cancelled for want of an answer, so they are the only two requests.
    ASSERT_EQ(s.dialogs.Requests().size(), 2u);
    EXPECT_EQ(s.dialogs.Requests()[0].startFolder, s.target);
    EXPECT_EQ(s.dialogs.Requests()[1].startFolder, s.target);
    EXPECT_EQ(vireo::LastDestinationFolder, s.target) << "a cancel changes nothing";

    s.dialogs.AnswerText(other);
    vireo::CopySelection(vireo::kRightPanel);
    // A new confirmation replaces the remembered folder, whichever panel it comes from.
    EXPECT_EQ(vireo::LastDestinationFolder, other);
    EXPECT_EQ(s.tree.Read("ailleurs/a.txt"), "a");
}

TEST(CopySelection, NothingSelectedOrOnlyDotDotStillEndsWithTheMessage) {
    Scene s;
    s.tree.CreateFile("source/a.txt", "a");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {}));
    s.dialogs.AnswerText(s.target);
    CopyLeft();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{kDone});

    // ".." would be the parent folder, which holds the destination itself.
    s.dialogs.Clear();
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {".."}));
    // Taken just before the copy, so comparing it afterwards shows that nothing was written
    // anywhere in the tree.
    const Snapshot before = s.All();
    s.dialogs.AnswerText(s.target);
    CopyLeft();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{kDone});
    EXPECT_EQ(s.All(), before);
}

TEST(CopySelection, AnUnreadableFileIsReportedWhileTheOthersAreCopied) {
    Scene s;
    s.tree.CreateFile("source/dossier/dedans.txt", "dedans");
    s.tree.CreateFile("source/libre.txt", "libre");
    s.tree.CreateFile("source/verrou.txt", "verrou");
    // The file stays in place but cannot be read, which makes the copy fail on this one item only.
    s.HoldUnreadable(s.tree.Path("source/verrou.txt"));
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"dossier", "libre.txt", "verrou.txt"}));
    s.dialogs.AnswerText(s.target);

    CopyLeft();

    // One error for the locked file, then the usual completion message: a failure does not stop
    // the walk or change how it ends.
    EXPECT_EQ(s.Messages(), (std::vector<std::string>{FileNotCopied("verrou.txt"), kDone}));
    EXPECT_EQ(s.dialogs.Requests()[1].icon, platform::MessageIcon::Error);
    // While the walk runs the progress window is up and the main window takes no input.
    ASSERT_EQ(s.moments.size(), 3u);
    EXPECT_TRUE(s.moments[1].progressShown);
    EXPECT_EQ(s.moments[1].progressText, kProgress);
    EXPECT_FALSE(s.moments[1].mainEnabled);
    EXPECT_EQ(s.tree.Read("cible/dossier/dedans.txt"), "dedans");
    EXPECT_EQ(s.tree.Read("cible/libre.txt"), "libre");
    EXPECT_FALSE(s.tree.Exists("cible/verrou.txt"));
    // The log says which file, where to, and why.
    EXPECT_EQ(s.log.Lines(),
              std::vector<std::string>{
                  "kv.copy: copy file \"" + s.tree.Path("source/verrou.txt") + "\" to \"" +
                  s.target + "verrou.txt\": " + platform::ErrorText(testing_support::kErrorInUse)});
    s.ExpectOneLogLinePerFailure("kv.copy");
}

// Each case arranges real files, copies the selection to a destination and states the
// messages and the whole tree afterwards.
struct CopyCase {
    const char* name;
    std::function<void(Scene&)> arrange;
    std::vector<std::string> selected;
    // A function rather than a string, because the paths depend on the temporary tree that each
    // case gets for itself.
    std::function<std::string(Scene&)> destination;
    std::vector<std::string> messages;
    // Edits the snapshot taken before the copy into the state expected after it.
    std::function<void(Snapshot&)> change;  // nothing changes when empty
};

std::string Source(Scene& s) {
    return s.source;
}

std::string Under(Scene& s, const char* relative) {
    return s.tree.Path(relative);
}

TEST(CopySelection, FaultCasesLoseNothingAndWriteNothingHalfway) {
    const CopyCase cases[] = {
        {"file onto itself",
         [](Scene& s) { s.tree.CreateFile("source/a.txt", "contenu"); },
         {"a.txt"},
         Source,
         {FileNotCopied("a.txt"), kDone},
         {}},
#ifndef _WIN32  // Wine makes no links
        {"file onto itself through a link",
         [](Scene& s) {
             s.tree.CreateFile("source/a.txt", "contenu");
             // The destination path "lien/" differs from the source path in its text yet leads to
             // the same folder, so comparing the two strings would not reveal that the file meets
             // itself.
             files_test::Link(s.source, s.tree.Path("lien"));
         },
         {"a.txt"},
         [](Scene& s) { return Under(s, "lien/"); },
         {FileNotCopied("a.txt"), kDone},
         {}},
#endif
        {"folder onto itself",
         [](Scene& s) { s.tree.CreateFile("source/dossier/x.txt", "x"); },
         {"dossier"},
         Source,
         {FolderNotCopied("dossier"), kDone},
         {}},
        {"folder into itself",
         [](Scene& s) { s.tree.CreateFile("source/dossier/x.txt", "x"); },
         {"dossier"},
         [](Scene& s) { return Under(s, "source/dossier/"); },
         {FolderNotCopied("dossier"), kDone},
         {}},
        {"folder into its subfolder",
         [](Scene& s) { s.tree.CreateFile("source/dossier/sous/x.txt", "x"); },
         {"dossier"},
         [](Scene& s) { return Under(s, "source/dossier/sous/"); },
         {FolderNotCopied("dossier"), kDone},
         {}},
#ifndef _WIN32
        {"folder into itself through a link",
         [](Scene& s) {
             s.tree.CreateFile("source/dossier/x.txt", "x");
             // Here the link leads to the selected folder itself, so copying into it would make
             // the folder grow inside itself.
             files_test::Link(s.tree.Path("source/dossier"), s.tree.Path("lien"));
         },
         {"dossier"},
         [](Scene& s) { return Under(s, "lien/"); },
         {FolderNotCopied("dossier"), kDone},
         {}},
#endif
        {"a folder where the file goes",
         [](Scene& s) {
             s.tree.CreateFile("source/a.txt", "a");
             // Creating garde.txt below it makes cible/a.txt a folder, which the file being copied
             // must neither replace nor enter.
             s.tree.CreateFile("cible/a.txt/garde.txt", "garde");
         },
         {"a.txt"},
         [](Scene& s) { return s.target; },
         {FileNotCopied("a.txt"), kDone},
         {}},
        {"a file where the folder goes",
         [](Scene& s) {
             s.tree.CreateFile("source/dossier/x.txt", "x");
             // The reverse clash: a plain file holds the name the folder needs, and it has to
             // survive with its content.
             s.tree.CreateFile("cible/dossier", "un fichier");
         },
         {"dossier"},
         [](Scene& s) { return s.target; },
         {FolderNotCopied("dossier"), kDone},
         {}},
        {"destination without its parent",
         [](Scene& s) {
             s.tree.CreateFile("source/a.txt", "a");
             // Two items are selected and two levels of the destination are missing, so each item
             // gets its own error and no part of "absent" may be created.
             s.tree.CreateFile("source/dossier/x.txt", "x");
         },
         {"dossier", "a.txt"},
         [](Scene& s) { return Under(s, "absent/plus/"); },
         {FolderNotCopied("dossier"), FileNotCopied("a.txt"), kDone},
         {}},
        {"read-only target file",
         [](Scene& s) {
             s.tree.CreateFile("source/a.txt", "nouveau");
             // The old content must remain, because the snapshot is compared unchanged.
             MakeReadOnly(s.tree.CreateFile("cible/a.txt", "ancien"));
         },
         {"a.txt"},
         [](Scene& s) { return s.target; },
         {FileNotCopied("a.txt"), kDone},
         {}},
#ifndef _WIN32  // Wine lets every reader through another program's lock on part of a file
        {"read failure keeps the old target",
         [](Scene& s) {
             s.tree.CreateFile("source/a.txt", Bytes(1 << 20, 'n'));
             // The old target is there so that its loss would show: if it were emptied before the
             // source had been read, "ancien" would be gone after the failure.
             s.tree.CreateFile("cible/a.txt", "ancien");
             // Makes reading this source fail with EIO, an error that comes up after the file has
             // been opened.
             platform::fault_injection::FailNext(platform::fault_injection::Fault::Read,
                                                 s.tree.Path("source/a.txt"), 1, EIO);
         },
         {"a.txt"},
         [](Scene& s) { return s.target; },
         {FileNotCopied("a.txt"), kDone},
         {}},
#endif
        {"unreadable file inside a folder",
         [](Scene& s) {
             s.tree.CreateFile("source/dossier/bon.txt", "bon");
             s.tree.CreateFile("source/dossier/mauvais.txt", "mauvais");
             // The error then names the selected folder "dossier", not the file inside it that
             // failed.
             s.HoldUnreadable(s.tree.Path("source/dossier/mauvais.txt"));
         },
         {"dossier"},
         [](Scene& s) { return s.target; },
         {FolderNotCopied("dossier"), kDone},
         [](Snapshot& expected) {
             // What could be copied stays copied.
             CopyBranch(expected, "source/dossier", "cible/dossier");
             // The whole branch is added first and the failed file taken out again, so an empty or
             // partial mauvais.txt in the target would fail the comparison.
             expected.erase("cible/dossier/mauvais.txt");
         }},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Scene for each case, so files, queued answers and log lines of one cannot affect
        // the next.
        Scene s;
        c.arrange(s);
        // A failed ASSERT leaves the whole test function, so the remaining cases would not run.
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, c.selected));
        // Taken after the arrangement and before the copy. For cases without `change` it is
        // compared as it stands, meaning that the copy must leave no trace.
        Snapshot expected = s.All();
        // An empty std::function converts to false; calling it would throw.
        if (c.change) {
            c.change(expected);
        }
        s.dialogs.AnswerText(c.destination(s));
        CopyLeft();
        EXPECT_EQ(s.Messages(), c.messages);
        s.ExpectOneLogLinePerFailure("kv.copy");
        // Compares the entire tree, so a leftover temporary file or a damaged source is caught as
        // well as a wrong target.
        EXPECT_EQ(s.All(), expected);
    }
}

// The file services refuse a tree copied into itself too, with the same message; the program's
// own refusal must come first, as its log line shows, so that neither guard can go unnoticed.
TEST(CopySelection, AFolderIntoItselfIsRefusedBeforeTheFileServicesAreAsked) {
    for (const char* inside : {"source/dossier/", "source/dossier/sous/"}) {
        SCOPED_TRACE(inside);
        Scene s;
        s.tree.CreateFile("source/dossier/sous/x.txt", "x");
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"dossier"}));
        const std::string destination = s.tree.Path(inside);
        s.dialogs.AnswerText(destination);
        CopyLeft();
        EXPECT_EQ(s.Messages(), (std::vector<std::string>{FolderNotCopied("dossier"), kDone}));
        EXPECT_EQ(s.log.Lines(),
                  std::vector<std::string>{"kv.copy: copy folder \"" +
                                           s.tree.Path("source/dossier") + "\" to \"" +
                                           destination + "dossier" + platform::PathSeparator() +
                                           "\": refused: " + vireo::kRefusedIntoItself});
    }
}

// googletest runs suites whose name ends in DeathTest before the others.
TEST(CopySelectionDeathTest, DriveListRowsAreRefusedWithTheirMessage) {
    Scene s;
    // An empty folder makes the panel show the drive list, whose rows are drives instead of files.
    s.Show(vireo::kLeftPanel, "");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {DriveRow()}));
    s.dialogs.AnswerText(s.target);
    // The copy is wrapped because a failing guard would set off the copy of a whole drive. The
    // lambda hands back its verdict as a return value instead of using EXPECT inside.
    fileops_test::RunWhereNoDriveIsHarmed([&] {
        CopyLeft();
        return fileops_test::SameMessages(s.Messages(), {FolderNotCopied(DriveRow()), kDone});
    });
}

}  // namespace
