// Move and drop-move: questions, messages and what is shown meanwhile, the folder move as one
// rename or as copy then delete, and the fault cases on real folders, checked byte for byte.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileops/move.h"
#include "fileops/path_guards.h"
#include "fileops_scene.h"
#include "platform/events.h"
#include "platform/files.h"
#ifndef _WIN32
#include "platform/files/posix/fault_injection.h"
#endif
#include "platform/log.h"
#include "support/system_errors.h"

namespace {

using fileops_test::DriveRow;
using fileops_test::Drop;
using fileops_test::Msg;
using fileops_test::Scene;
using fileops_test::Snapshot;
using files_test::CopyBranch;
using files_test::RemoveBranch;
#ifndef _WIN32
using platform::fault_injection::FailNext;
using platform::fault_injection::Fault;
#endif

const std::string kDone =
    "Déplacement de fichiers|Le Déplacement des fichiers sélectionnés est terminé";
const std::string kProgress =
    "Déplacement des fichiers en cours...\r\n\r\nPatientez s'il vous plaît...";
const std::string kStatus = "Déplacement des fichiers en cours...";

std::string FileNotMoved(const std::string& name) {
    return Msg("Erreur!", "Le Fichier " + name +
                              "\rn'a pu être déplacé. Il est peut-être en cours d'utilisation");
}
std::string DroppedFileNotMoved(const std::string& name) {
    return Msg("ERREUR", "Le fichier " + name + " n'a pu être déplacé.");
}
std::string FolderNotMoved(const std::string& name) {
    return Msg("ERREUR", "Le dossier " + name + " n'a pu être déplacé.");
}
std::string FolderExists(const std::string& name) {
    return Msg("DOSSIER EXISTANT",
               "Le dossier " + name + " existe déjà, voulez-vous le remplacer ?");
}
std::string FileExists(const std::string& name) {
    return Msg("FICHIER EXISTANT",
               "Le fichier " + name + " existe déjà, voulez-vous le remplacer ?");
}

void MoveLeft() {
    vireo::MoveSelection(vireo::kLeftPanel);
}

// The item itself, whatever its name: a rename keeps it, a copy makes another.
std::uint64_t Identity(const std::string& path) {
#ifdef _WIN32
    const HANDLE item =
        CreateFileW(win_test::ToWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    GetFileInformationByHandle(item, &information);
    CloseHandle(item);
    return (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
#else
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_ino;
#endif
}

// A folder on another file system than the tests' temporary folder, "" when there is none.
std::string OtherVolume() {
#ifdef _WIN32
    const char* drive = std::getenv("KV_TEST_OTHER_VOLUME");
    return drive != nullptr ? drive : "";
#else
    return "/dev/shm";
#endif
}

TEST(MoveSelection, MovesFilesAndFoldersMergingOnYes) {
    Scene s;
    s.tree.CreateFile("source/a.txt", "a");
    s.tree.CreateFile("source/dossier/un.txt", "nouveau un");
    s.tree.CreateFile("source/dossier/sous/deux.txt", "deux");
    s.tree.CreateFile("cible/dossier/un.txt", "ancien un");
    s.tree.CreateFile("cible/dossier/seul.txt", "seulement ici");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt", "dossier"}));
    s.dialogs.AnswerText(s.target);
    s.dialogs.AnswerYes();

    MoveLeft();

    const auto& requests = s.dialogs.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].title, "Sélectionnez le répertoire de destination");
    EXPECT_EQ(requests[0].startFolder, s.source);
    EXPECT_EQ(s.Messages(), (std::vector<std::string>{FolderExists("dossier"), kDone}));
    EXPECT_EQ(requests[1].icon, platform::MessageIcon::Question);
    EXPECT_EQ(requests[1].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(requests[2].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(s.moments[1].progressShown);
    EXPECT_EQ(s.moments[1].progressText, kProgress);
    EXPECT_FALSE(s.moments[1].mainEnabled);
    EXPECT_FALSE(s.moments[2].progressShown);
    EXPECT_TRUE(s.moments[2].mainEnabled);

    EXPECT_EQ(s.tree.Read("cible/a.txt"), "a");
    EXPECT_EQ(s.tree.Read("cible/dossier/un.txt"), "nouveau un");
    EXPECT_EQ(s.tree.Read("cible/dossier/seul.txt"), "seulement ici");
    EXPECT_EQ(s.tree.Read("cible/dossier/sous/deux.txt"), "deux");
    EXPECT_FALSE(s.tree.Exists("source/a.txt"));
    EXPECT_FALSE(s.tree.Exists("source/dossier"));
    EXPECT_EQ(vireo::LastDestinationFolder, s.target);
}

TEST(MoveSelection, ANewFolderOnTheSameDiskIsRenamedAnotherDiskGetsACopy) {
    Scene s;
    s.tree.CreateFile("source/dossier/sous/un.txt", "un");
    s.tree.CreateDir("source/vide/aussi");
    const std::uint64_t before = Identity(s.tree.Path("source/dossier"));
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"dossier"}));
    s.dialogs.AnswerText(s.target);
    MoveLeft();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{kDone});
    EXPECT_EQ(Identity(s.tree.Path("cible/dossier")), before) << "one rename, no copy";
    EXPECT_EQ(s.tree.Read("cible/dossier/sous/un.txt"), "un");

    testing_support::TempTree other(OtherVolume());
    if (!other.Valid() || platform::SameFileSystem(s.source, other.Root())) {
        GTEST_SKIP() << "no second file system";
    }
    s.dialogs.Clear();
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"vide"}));
    s.dialogs.AnswerText(other.Root());
    MoveLeft();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{kDone});
    EXPECT_EQ(platform::PathKind(other.Path("vide/aussi")), platform::kPathFolder);
    EXPECT_FALSE(s.tree.Exists("source/vide"));
}

TEST(MoveSelection, AFailedTreeCopyKeepsTheSourceAndAnUndeletableFileStaysWithoutAMessage) {
    Scene s;
    s.tree.CreateFile("source/echec/bon.txt", "bon");
    s.tree.CreateFile("source/echec/mauvais.txt", "mauvais");
    s.tree.CreateFile("source/reste/bon.txt", "bon");
    s.tree.CreateFile("source/reste/tenace.txt", "tenace");
    s.tree.CreateDir("cible/echec");
    s.tree.CreateDir("cible/reste");
    s.HoldUnreadable(s.tree.Path("source/echec/mauvais.txt"));
    s.HoldUndeletable(s.tree.Path("source/reste/tenace.txt"));
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"echec", "reste"}));
    Snapshot expected = s.All();
    CopyBranch(expected, "source/echec", "cible/echec");
    expected.erase("cible/echec/mauvais.txt");
    CopyBranch(expected, "source/reste", "cible/reste");
    expected.erase("source/reste/bon.txt");
    s.dialogs.AnswerText(s.target);
    s.dialogs.AnswerYes();
    s.dialogs.AnswerButton(platform::kAnswerOk);
    s.dialogs.AnswerYes();

    MoveLeft();

    EXPECT_EQ(s.Messages(),
              (std::vector<std::string>{FolderExists("echec"), FolderNotMoved("echec"),
                                        FolderExists("reste"), kDone}));
    EXPECT_EQ(s.All(), expected);
    // The file that could not be read is the cause of the message; what stayed in the source,
    // shown by no message, is logged all the same.
    EXPECT_EQ(
        s.log.Lines(),
        (std::vector<std::string>{
            "kv.move: move folder \"" + s.source + "echec\" to \"" + s.tree.Path("cible/echec/") +
                "\": " + platform::ErrorText(testing_support::kErrorInUse),
            "kv.move: remove moved folder \"" + s.source +
                "reste\": " + platform::ErrorText(testing_support::kErrorInUse)}));
}

struct MoveCase {
    const char* name;
    std::function<void(Scene&)> arrange;
    std::vector<std::string> selected;
    std::function<std::string(Scene&)> destination;
    std::vector<int> answers;
    std::vector<std::string> messages;
};

TEST(MoveSelection, FaultCasesLoseNothing) {
    const auto source = [](Scene& s) { return s.source; };
    const auto target = [](Scene& s) { return s.target; };
    const MoveCase cases[] = {
        {"folder onto itself",
         [](Scene& s) { s.tree.CreateFile("source/dossier/x.txt", "x"); },
         {"dossier"},
         source,
         {},
         {FolderNotMoved("dossier"), kDone}},
        {"empty folder onto itself",
         [](Scene& s) { s.tree.CreateDir("source/dossier"); },
         {"dossier"},
         source,
         {},
         {FolderNotMoved("dossier"), kDone}},
        {"folder into itself",
         [](Scene& s) { s.tree.CreateFile("source/dossier/x.txt", "x"); },
         {"dossier"},
         [](Scene& s) { return s.tree.Path("source/dossier/"); },
         {},
         {FolderNotMoved("dossier"), kDone}},
        {"folder into its subfolder",
         [](Scene& s) { s.tree.CreateFile("source/dossier/sous/x.txt", "x"); },
         {"dossier"},
         [](Scene& s) { return s.tree.Path("source/dossier/sous/"); },
         {},
         {FolderNotMoved("dossier"), kDone}},
        {"file onto itself",
         [](Scene& s) { s.tree.CreateFile("source/a.txt", "a"); },
         {"a.txt"},
         source,
         {},
#ifdef _WIN32
         // Windows takes a file moved onto its own name as a rename that changes nothing (the
         // way a name changes only its case there).
         {kDone}},
#else
         {FileNotMoved("a.txt"), kDone}},
#endif
        {"existing file is not replaced",
         [](Scene& s) {
             s.tree.CreateFile("source/a.txt", "nouveau");
             s.tree.CreateFile("cible/a.txt", "ancien");
         },
         {"a.txt"},
         target,
         {},
         {FileNotMoved("a.txt"), kDone}},
        {"No to the folder question",
         [](Scene& s) {
             s.tree.CreateFile("source/dossier/x.txt", "nouveau");
             s.tree.CreateFile("cible/dossier/x.txt", "ancien");
         },
         {"dossier"},
         target,
         {platform::kAnswerNo},
         {FolderExists("dossier"), kDone}},
        {"a folder where the file goes",
         [](Scene& s) {
             s.tree.CreateFile("source/a.txt", "a");
             s.tree.CreateFile("cible/a.txt/garde.txt", "garde");
         },
         {"a.txt"},
         target,
         {},
         {FileNotMoved("a.txt"), kDone}},
        {"a file where the folder goes",
         [](Scene& s) {
             s.tree.CreateFile("source/dossier/x.txt", "x");
             s.tree.CreateFile("cible/dossier", "un fichier");
         },
         {"dossier"},
         target,
         {platform::kAnswerYes},
         {FolderExists("dossier"), FolderNotMoved("dossier"), kDone}},
#ifndef _WIN32  // Windows moves each file of a walk at once, with no flush to wait for
        // On another volume the source's removal waits for the walk's flush; failing then, the
        // move leaves no copy behind.
        {"a source on another volume that resists",
         [](Scene& s) {
             const std::string file = s.tree.CreateFile("source/a.txt", "a");
             FailNext(Fault::CrossDevice, file, 1, EXDEV);
             FailNext(Fault::Remove, file, 1, EBUSY);
         },
         {"a.txt"},
         target,
         {},
         {FileNotMoved("a.txt"), kDone}},
        {"a copy to another volume that fails",
         [](Scene& s) {
             const std::string file = s.tree.CreateFile("source/a.txt", std::string(1 << 20, 'a'));
             FailNext(Fault::CrossDevice, file, 1, EXDEV);
             FailNext(Fault::Read, file, 1, EIO);
         },
         {"a.txt"},
         target,
         {},
         {FileNotMoved("a.txt"), kDone}},
#endif
        {"destination without its parent",
         [](Scene& s) {
             s.tree.CreateFile("source/dossier/x.txt", "x");
             s.tree.CreateFile("source/a.txt", "a");
         },
         {"dossier", "a.txt"},
         [](Scene& s) { return s.tree.Path("absent/plus/"); },
         {},
         {FolderNotMoved("dossier"), FileNotMoved("a.txt"), kDone}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.arrange(s);
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, c.selected));
        const Snapshot before = s.All();
        s.dialogs.AnswerText(c.destination(s));
        for (const int answer : c.answers) {
            s.dialogs.AnswerButton(answer);
        }
        MoveLeft();
        EXPECT_EQ(s.Messages(), c.messages);
        s.ExpectOneLogLinePerFailure("kv.move");
        EXPECT_EQ(s.All(), before);
    }
}

// Moves the working directory to `folder` while it lives.
class WorkingDirectoryIn {
public:
    explicit WorkingDirectoryIn(const std::string& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingDirectoryIn() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

#ifndef _WIN32  // a Windows name holds neither a line feed nor bytes that are not UTF-8
TEST(DropMove, ADroppedNameIsOneNameWhateverBytesItHolds) {
    Scene s;
    const WorkingDirectoryIn cwd(s.tree.Root());
    // What the name would split into, both there to be taken by mistake.
    s.tree.CreateFile("Korvel Data/Quenlid/profil.ini", "profil");
    s.tree.CreateFile("source/photo", "une autre photo");
    const std::string dropped = s.tree.CreateFile("source/photo\nKorvel Data", "la bonne");
    const std::string latin1 = s.tree.CreateFile("source/caf\xE9.txt", "latin-1");
    Snapshot expected = s.All();
    expected["cible/photo\nKorvel Data"] = expected["source/photo\nKorvel Data"];
    expected.erase("source/photo\nKorvel Data");
    expected["cible/caf\xE9.txt"] = expected["source/caf\xE9.txt"];
    expected.erase("source/caf\xE9.txt");

    Drop(ids::kRightList, {dropped, latin1});

    EXPECT_TRUE(s.Messages().empty());
    EXPECT_EQ(s.All(), expected);
}
#endif

TEST(DropMove, AnEntryThatCannotNameAnItemIsRefusedWithItsMessage) {
    Scene s;
    const WorkingDirectoryIn cwd(s.tree.Root());
    // Cut at the zero byte, the first entry would name source/a; resolved against the working
    // directory, the second would name the file photo there.
    s.tree.CreateFile("source/a", "a");
    s.tree.CreateFile("photo", "photo");
    const Snapshot before = s.All();
    const std::string withZero = s.source + std::string("a\0b", 3);

    Drop(ids::kRightList, {withZero, "photo", ""});

    EXPECT_EQ(s.Messages(), (std::vector<std::string>{DroppedFileNotMoved(std::string("a\0b", 3)),
                                                      DroppedFileNotMoved("photo")}));
    EXPECT_EQ(s.All(), before);
    // The zero byte is shown escaped, so that the line names what was dropped.
    const std::string refused =
        "\": refused: the dropped path is relative or names nothing the system can take";
    EXPECT_EQ(s.log.Lines(), (std::vector<std::string>{
                                 "kv.move: move dropped file \"" + s.source + "a\\x00b" + refused,
                                 "kv.move: move dropped file \"photo" + refused}));
    EXPECT_TRUE(platform::StatusFieldText(ids::kMainStatusBar, 2).empty());
}

TEST(DropMove, MovesWhatWasDroppedSkipsMissingEntriesAndClearsTheStatus) {
    Scene s;
    const std::string file = s.tree.CreateFile("source/a.txt", "a");
    const std::string other = s.tree.CreateFile("source/b.txt", "b");
    s.tree.CreateFile("source/dossier/sous/un.txt", "un");
    vireo::LastDestinationFolder = "/ailleurs/";

    Drop(ids::kRightList,
         {file, s.tree.Path("source/parti.txt"), s.tree.Path("source/dossier"), "", other});

    EXPECT_TRUE(s.dialogs.Requests().empty());
    EXPECT_EQ(s.tree.Read("cible/a.txt"), "a");
    EXPECT_EQ(s.tree.Read("cible/b.txt"), "b");
    EXPECT_EQ(s.tree.Read("cible/dossier/sous/un.txt"), "un");
    EXPECT_FALSE(s.tree.Exists("source/a.txt"));
    EXPECT_FALSE(s.tree.Exists("source/dossier"));
    EXPECT_TRUE(platform::StatusFieldText(ids::kMainStatusBar, 2).empty());
    EXPECT_FALSE(platform::IsWindowOpen(vireo::CurrentProgressWindow));
    EXPECT_EQ(vireo::LastDestinationFolder, "/ailleurs/");
}

// The second entry finds the file gone, as it would after a move within one volume, although
// across volumes its source's removal was still pending.
TEST(DropMove, AFileDroppedTwiceIsMovedOnceWithoutAQuestion) {
    for (const bool across : fileops_test::kAcrossVolumeCases) {
        SCOPED_TRACE(across ? "across volumes" : "within one volume");
        Scene s;
        const std::string file = s.tree.CreateFile("source/a.txt", "a");
#ifndef _WIN32
        if (across) {
            FailNext(Fault::CrossDevice, file, 1, EXDEV);
        }
#endif

        Drop(ids::kRightList, {file, file});

        EXPECT_TRUE(s.dialogs.Requests().empty());
        EXPECT_EQ(s.tree.Read("cible/a.txt"), "a");
        EXPECT_FALSE(s.tree.Exists("source/a.txt"));
    }
}

TEST(DropMove, AsksBeforeReplacingAFileYesReplacesNoKeepsBoth) {
    Scene s;
    const std::string first = s.tree.CreateFile("source/a.txt", "nouveau a");
    const std::string second = s.tree.CreateFile("source/b.txt", "nouveau b");
    s.tree.CreateFile("cible/a.txt", "ancien a");
    s.tree.CreateFile("cible/b.txt", "ancien b");
    s.dialogs.AnswerYes();
    s.dialogs.AnswerNo();

    Drop(ids::kRightList, {first, second});

    EXPECT_EQ(s.Messages(), (std::vector<std::string>{FileExists("a.txt"), FileExists("b.txt")}));
    EXPECT_EQ(s.dialogs.Requests()[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(s.dialogs.Requests()[0].buttons, platform::MessageButtons::YesNo);
    // During a drop the status bar says so, and the main window stays enabled.
    EXPECT_EQ(s.moments[0].statusText, kStatus);
    EXPECT_TRUE(s.moments[0].progressShown);
    EXPECT_EQ(s.moments[0].progressText, kProgress);
    EXPECT_TRUE(s.moments[0].mainEnabled);
    EXPECT_EQ(s.tree.Read("cible/a.txt"), "nouveau a");
    EXPECT_FALSE(s.tree.Exists("source/a.txt"));
    EXPECT_EQ(s.tree.Read("cible/b.txt"), "ancien b");
    EXPECT_EQ(s.tree.Read("source/b.txt"), "nouveau b");
    EXPECT_TRUE(platform::StatusFieldText(ids::kMainStatusBar, 2).empty());
}

// Items of one name dropped from two folders: what the first brought may be its only copy, so
// the second is refused with its message, never asked about, and stays where it was.
TEST(DropMove, AnItemOfTheNameAnEarlierEntryBroughtIsRefusedWithoutAQuestion) {
    for (const bool across : fileops_test::kAcrossVolumeCases) {
        SCOPED_TRACE(across ? "across volumes" : "within one volume");
        Scene s;
        const std::string first = s.tree.CreateFile("source/a.txt", "du premier");
        const std::string second = s.tree.CreateFile("ailleurs/a.txt", "du second");
        s.tree.CreateFile("source/dossier/un.txt", "du premier");
        s.tree.CreateFile("ailleurs/dossier/un.txt", "du second");
#ifndef _WIN32
        if (across) {
            FailNext(Fault::CrossDevice, first, 1, EXDEV);
            FailNext(Fault::CrossDevice, s.tree.Path("source/dossier"), 1, EXDEV);
        }
#endif
        for (int i = 0; i < 4; ++i) {
            s.dialogs.AnswerYes();
        }

        Drop(ids::kRightList,
             {first, s.tree.Path("source/dossier"), second, s.tree.Path("ailleurs/dossier")});

        EXPECT_EQ(s.Messages(), (std::vector<std::string>{DroppedFileNotMoved("a.txt"),
                                                          FolderNotMoved("dossier")}));
        EXPECT_EQ(s.tree.Read("cible/a.txt"), "du premier");
        EXPECT_EQ(s.tree.Read("cible/dossier/un.txt"), "du premier");
        EXPECT_FALSE(s.tree.Exists("source/a.txt"));
        EXPECT_FALSE(s.tree.Exists("source/dossier"));
        EXPECT_EQ(s.tree.Read("ailleurs/a.txt"), "du second");
        EXPECT_EQ(s.tree.Read("ailleurs/dossier/un.txt"), "du second");
        s.ExpectOneLogLinePerFailure("kv.move");
    }
}

TEST(DropMove, TheFolderQuestionNamesTheFolderOnEitherListAndYesMerges) {
    Scene s;
    s.tree.CreateFile("source/dossier/un.txt", "nouveau");
    s.tree.CreateFile("cible/dossier/un.txt", "ancien");
    s.tree.CreateFile("cible/dossier/seul.txt", "seul");
    s.dialogs.AnswerNo();
    Drop(ids::kRightList, {s.tree.Path("source/dossier/")});
    s.dialogs.AnswerNo();
    Drop(ids::kLeftList, {s.tree.Path("cible/dossier")});
    EXPECT_EQ(s.Messages(),
              (std::vector<std::string>{FolderExists("dossier"), FolderExists("dossier")}));
    EXPECT_EQ(s.tree.Read("cible/dossier/un.txt"), "ancien");

    s.dialogs.Clear();
    s.dialogs.AnswerYes();
    Drop(ids::kRightList, {s.tree.Path("source/dossier")});
    EXPECT_EQ(s.Messages(), std::vector<std::string>{FolderExists("dossier")});
    EXPECT_EQ(s.tree.Read("cible/dossier/un.txt"), "nouveau");
    EXPECT_EQ(s.tree.Read("cible/dossier/seul.txt"), "seul");
    EXPECT_FALSE(s.tree.Exists("source/dossier"));
}

struct DropCase {
    const char* name;
    std::function<void(Scene&)> arrange;  // may point the left list elsewhere
    int list;
    std::vector<std::string> dropped;  // relative to the tree
    std::vector<int> answers;
    std::vector<std::string> messages;
};

TEST(DropMove, FaultCasesLoseNothing) {
    const auto fileAndFolder = [](Scene& s) {
        s.tree.CreateFile("source/a.txt", "a");
        s.tree.CreateFile("source/dossier/sous/x.txt", "x");
    };
    const DropCase cases[] = {
        {"file onto its own folder", fileAndFolder, ids::kLeftList, {"source/a.txt"}, {}, {}},
        {"folder onto its own folder", fileAndFolder, ids::kLeftList, {"source/dossier/"}, {}, {}},
        {"folder into itself",
         [&](Scene& s) {
             fileAndFolder(s);
             s.Show(vireo::kLeftPanel, s.tree.Path("source/dossier/"));
         },
         ids::kLeftList,
         {"source/dossier"},
         {},
         {FolderNotMoved("dossier")}},
        {"folder into its subfolder",
         [&](Scene& s) {
             fileAndFolder(s);
             s.Show(vireo::kLeftPanel, s.tree.Path("source/dossier/sous/"));
         },
         ids::kLeftList,
         {"source/dossier"},
         {},
         {FolderNotMoved("dossier")}},
        {"a folder where the file goes",
         [&](Scene& s) {
             fileAndFolder(s);
             s.tree.CreateFile("cible/a.txt/garde.txt", "garde");
         },
         ids::kRightList,
         {"source/a.txt"},
         {platform::kAnswerYes},
         {FileExists("a.txt"), DroppedFileNotMoved("a.txt")}},
        {"a file where the folder goes",
         [&](Scene& s) {
             fileAndFolder(s);
             s.tree.CreateFile("cible/dossier", "un fichier");
         },
         ids::kRightList,
         {"source/dossier"},
         {platform::kAnswerYes},
         {FolderExists("dossier"), FolderNotMoved("dossier")}},
#ifndef _WIN32
        {"a dropped file on another volume that resists",
         [&](Scene& s) {
             fileAndFolder(s);
             FailNext(Fault::CrossDevice, s.tree.Path("source/a.txt"), 1, EXDEV);
             FailNext(Fault::Remove, s.tree.Path("source/a.txt"), 1, EBUSY);
         },
         ids::kRightList,
         {"source/a.txt"},
         {},
         {DroppedFileNotMoved("a.txt")}},
#endif
        {"receiving folder gone",
         [&](Scene& s) {
             fileAndFolder(s);
             // Moved away rather than deleted: Wine removes a folder only once nobody holds
             // it open, and the list watching it does.
             std::filesystem::rename(s.target, s.tree.Path("partie"));
         },
         ids::kRightList,
         {"source/a.txt", "source/dossier"},
         {},
         {DroppedFileNotMoved("a.txt"), FolderNotMoved("dossier")}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.arrange(s);
        const Snapshot before = s.All();
        for (const int answer : c.answers) {
            s.dialogs.AnswerButton(answer);
        }
        std::vector<std::string> paths;
        for (const std::string& relative : c.dropped) {
            paths.push_back(s.tree.Path(relative));
        }
        Drop(c.list, paths);
        EXPECT_EQ(s.Messages(), c.messages);
        s.ExpectOneLogLinePerFailure("kv.move");
        EXPECT_EQ(s.All(), before);
        EXPECT_TRUE(platform::StatusFieldText(ids::kMainStatusBar, 2).empty());
    }
}

// A guard that let a drive through would copy it and then delete it.
TEST(MoveDeathTest, DrivesAndTheDriveListAreRefusedWithTheirMessages) {
    Scene s;
    const std::string file = s.tree.CreateFile("source/a.txt", "a");
    const std::string folder = s.tree.CreateDir("source/dossier");
    s.Show(vireo::kLeftPanel, "");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {DriveRow()}));
    s.dialogs.AnswerText(s.target);
    fileops_test::RunWhereNoDriveIsHarmed([&] {
        MoveLeft();
        Drop(ids::kRightList, {DriveRow()});
        Drop(ids::kLeftList, {file, folder});
        // A dropped folder is named without its separator; "/" stays "/".
        const std::string dropped = vireo::WithoutTrailingSeparator(DriveRow());
        return fileops_test::SameMessages(
            s.Messages(), {FolderNotMoved(DriveRow()), kDone, FolderNotMoved(dropped),
                           DroppedFileNotMoved("a.txt"), FolderNotMoved("dossier")});
    });
}

}  // namespace
