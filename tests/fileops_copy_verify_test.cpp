// Copy and verify through the real main window: the chooser it shares with the copy, each file
// read back from the disk, a copy that came out wrong or could not be read named in the summary
// with a retry of only what failed, and the items it refuses as the copy refuses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fileops/copy_verify.h"
#include "fileops/read_back_seam.h"
#include "fileops_restore_scene.h"
#include "platform/controls.h"
#include "platform/filelist.h"
#include "support/temp_tree.h"
#ifndef _WIN32
#include "support/test_volumes.h"
#endif

namespace {

using fileops_test::DriveRow;
using fileops_test::Msg;
using fileops_test::Scene;
using fileops_test::Snapshot;

const std::string kChooserTitle = "Sélectionnez le répertoire de destination";
const std::string kDoneTitle = "Copie vérifiée terminée";
const std::string kProgress =
    "Copie et vérification des fichiers en cours...\r\n\r\nPatientez s'il vous plaît...";

// Notes each copy read back; spoils the copies whose bytes are `spoiled` as long as
// `spoilsLeft` allows.
class ReadBacks {
public:
    explicit ReadBacks(std::string spoiled = {}, int spoilsLeft = 0)
        : spoiled_(std::move(spoiled)), spoilsLeft_(spoilsLeft) {
        vireo::SetReadBackHookForTests(
            [this](const std::string& copy, std::int64_t from, std::int64_t) {
                // Called for each range read back: the files here are read back in one.
                if (from != 0) {
                    return;
                }
                const std::string content = restore_ui_test::ContentOf(copy);
                const std::lock_guard lock(mutex_);
                contents_.push_back(content);
                if (content == spoiled_ && spoilsLeft_ > 0) {
                    --spoilsLeft_;
                    EXPECT_TRUE(restore_ui_test::SpoilCopy(copy));
                }
            });
    }
    ~ReadBacks() { vireo::SetReadBackHookForTests({}); }
    ReadBacks(const ReadBacks&) = delete;
    ReadBacks& operator=(const ReadBacks&) = delete;

    // What was read back so far, and forgotten.
    std::vector<std::string> Take() {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> taken = std::move(contents_);
        contents_.clear();
        std::sort(taken.begin(), taken.end());
        return taken;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> contents_;
    std::string spoiled_;
    int spoilsLeft_;
};

void CopyAndVerifyLeft() {
    vireo::CopyAndVerify(vireo::kLeftPanel);
}

TEST(CopyAndVerify, CopiesReadsEachFileBackAndSaysSo) {
    Scene s;
    s.tree.CreateFile("source/a.txt", "nouveau a");
    s.tree.CreateFile("source/dossier/un.txt", "un");
    s.tree.CreateFile("source/dossier/sous/deux.txt", "deux");
    s.tree.CreateDir("source/dossier/vide");
    s.tree.CreateFile("source/pas choisi.txt", "pas choisi");
    s.tree.CreateFile("cible/a.txt", "ancien a");
    s.tree.CreateFile("cible/dossier/seul.txt", "seulement ici");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt", "dossier"}));
    ReadBacks readBacks;
    s.dialogs.AnswerText(s.target);

    CopyAndVerifyLeft();

    const auto& requests = s.dialogs.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, platform::DialogKind::FolderChooser);
    EXPECT_EQ(requests[0].title, kChooserTitle);
    EXPECT_EQ(requests[0].startFolder, s.source);
    EXPECT_EQ(s.Messages(),
              std::vector<std::string>{
                  Msg(kDoneTitle, "Copie vérifiée terminée : 3 fichiers copiés et vérifiés")});
    EXPECT_EQ(requests[1].icon, platform::MessageIcon::Information);
    EXPECT_EQ(readBacks.Take(), (std::vector<std::string>{"deux", "nouveau a", "un"}));
    EXPECT_FALSE(s.moments[1].progressShown);
    EXPECT_TRUE(s.moments[1].mainEnabled);

    EXPECT_EQ(s.tree.Read("cible/a.txt"), "nouveau a");
    EXPECT_EQ(s.tree.Read("cible/dossier/un.txt"), "un");
    EXPECT_EQ(s.tree.Read("cible/dossier/sous/deux.txt"), "deux");
    EXPECT_EQ(s.tree.Read("cible/dossier/seul.txt"), "seulement ici");
    EXPECT_TRUE(s.tree.Exists("cible/dossier/vide"));
    EXPECT_FALSE(s.tree.Exists("cible/pas choisi.txt"));
    EXPECT_EQ(vireo::LastDestinationFolder, s.target);
    EXPECT_TRUE(s.log.Lines().empty());
}

TEST(CopyAndVerify, ACancelledChooserDoesNothingAndTheLastDestinationIsShared) {
    Scene s;
    s.tree.CreateFile("source/a.txt", "a");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt"}));
    const Snapshot before = s.All();
    CopyAndVerifyLeft();
    ASSERT_EQ(s.dialogs.Requests().size(), 1u);
    EXPECT_TRUE(vireo::LastDestinationFolder.empty());
    EXPECT_EQ(s.All(), before);

    // A destination the copy confirmed is where the verified copy's chooser opens.
    vireo::LastDestinationFolder = s.target;
    s.dialogs.Clear();
    CopyAndVerifyLeft();
    ASSERT_EQ(s.dialogs.Requests().size(), 1u);
    EXPECT_EQ(s.dialogs.Requests()[0].startFolder, s.target);
}

// A copy that came out wrong on the disk never takes the place of what was there; the summary
// names it and asks; Yes copies only it again, No leaves it so.
TEST(CopyAndVerify, AMismatchIsNamedAndOnlyItIsTriedAgain) {
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Oui" : "Non");
        Scene s;
        s.tree.CreateFile("source/a.txt", "a");
        s.tree.CreateFile("source/b.txt", "nouveau b");
        s.tree.CreateFile("source/c.txt", "c");
        s.tree.CreateFile("cible/b.txt", "ancien b");
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt", "b.txt", "c.txt"}));
        ReadBacks readBacks("nouveau b", 1);
        s.dialogs.AnswerText(s.target);
        s.dialogs.AnswerButton(retry ? platform::kAnswerYes : platform::kAnswerNo);

        CopyAndVerifyLeft();

        const std::string first =
            Msg(kDoneTitle,
                "Copie vérifiée terminée : 2 fichiers copiés et vérifiés\r1 copie diffère "
                "de l'original sur le disque\r1 échec :\r" +
                    s.tree.Path("source/b.txt") +
                    " : la copie relue sur le disque diffère de l'original\r\rRéessayer "
                    "la copie de l'élément en échec ?");
        const auto& requests = s.dialogs.Requests();
        ASSERT_GE(requests.size(), 2u);
        EXPECT_EQ(requests[1].buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(requests[1].icon, platform::MessageIcon::Warning);
        EXPECT_EQ(s.tree.Read("cible/a.txt"), "a");
        EXPECT_EQ(s.tree.Read("cible/c.txt"), "c");
        // The mismatch, and only it, left its line in the log before the summary.
        ASSERT_GE(s.log.Lines().size(), 1u);
        EXPECT_EQ(s.log.Lines()[0], "kv.copy: verified copy \"" + s.tree.Path("source/b.txt") +
                                        "\" to \"" + s.tree.Path("cible/b.txt") +
                                        "\": refused: the copy read back from the disk differs "
                                        "from the original");
        EXPECT_EQ(s.moments[1].logLines, 1u);
        if (retry) {
            EXPECT_EQ(s.Messages(),
                      (std::vector<std::string>{
                          first, Msg(kDoneTitle,
                                     "Copie vérifiée terminée : 1 fichier copié et vérifié")}));
            EXPECT_EQ(readBacks.Take(),
                      (std::vector<std::string>{"a", "c", "nouveau b", "nouveau b"}));
            EXPECT_EQ(s.tree.Read("cible/b.txt"), "nouveau b");
            // The retry ran as the first run: behind its progress window.
            EXPECT_FALSE(s.moments[2].progressShown);
            EXPECT_TRUE(s.moments[2].mainEnabled);
        } else {
            EXPECT_EQ(s.Messages(), std::vector<std::string>{first});
            EXPECT_EQ(s.tree.Read("cible/b.txt"), "ancien b");
        }
    }
}

// A source that cannot be read is named with its cause and tried again once it can be.
TEST(CopyAndVerify, AnUnreadableSourceIsNamedAndTriedAgain) {
    Scene s;
    s.tree.CreateFile("source/a.txt", "a");
    const std::string locked = s.tree.CreateFile("source/verrou.txt", "verrou");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt", "verrou.txt"}));
    ReadBacks readBacks;
#ifdef _WIN32
    // Held by another program until the user is asked whether to try again.
    auto held = std::make_unique<files_test::HeldOpen>(locked, 0);
    s.dialogs.WatchEachRequest([&](const platform::DialogRequest& request) {
        if (request.buttons == platform::MessageButtons::YesNo) {
            held.reset();
        }
    });
#else
    platform::fault_injection::FailNext(platform::fault_injection::Fault::Read, locked, 1, EIO);
#endif
    s.dialogs.AnswerText(s.target);
    s.dialogs.AnswerYes();

    CopyAndVerifyLeft();

    const std::vector<std::string> messages = s.Messages();
    ASSERT_EQ(messages.size(), 2u);
    const std::string named =
        "Copie vérifiée terminée : 1 fichier copié et vérifié\r1 échec :\r" + locked + " : ";
    EXPECT_EQ(messages[0].rfind(Msg(kDoneTitle, named), 0), 0u) << messages[0];
    EXPECT_TRUE(messages[0].ends_with("\r\rRéessayer la copie de l'élément en échec ?"))
        << messages[0];
    EXPECT_EQ(messages[1], Msg(kDoneTitle, "Copie vérifiée terminée : 1 fichier copié et vérifié"));
    EXPECT_EQ(s.tree.Read("cible/verrou.txt"), "verrou");
    EXPECT_EQ(readBacks.Take(), (std::vector<std::string>{"a", "verrou"}));
}

// A folder into its own tree is refused as the copy refuses it, said in walk order in front of
// the progress window, and the rest is copied and checked.
TEST(CopyAndVerify, AFolderIntoItselfIsRefusedAsTheCopyRefusesIt) {
    Scene s;
    s.tree.CreateFile("source/a.txt", "a");
    s.tree.CreateFile("source/dossier/un.txt", "un");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"dossier", "a.txt"}));
    s.dialogs.AnswerText(s.tree.Path("source/dossier/"));

    CopyAndVerifyLeft();

    EXPECT_EQ(s.Messages(),
              (std::vector<std::string>{
                  Msg("Erreur!",
                      "Le Dossier dossier\rn'a pu être copié. Il est peut-être en cours "
                      "d'utilisation"),
                  Msg(kDoneTitle, "Copie vérifiée terminée : 1 fichier copié et vérifié")}));
    ASSERT_EQ(s.moments.size(), 3u);
    EXPECT_TRUE(s.moments[1].progressShown);
    EXPECT_EQ(s.moments[1].progressText, kProgress);
    EXPECT_FALSE(s.moments[1].mainEnabled);
    EXPECT_EQ(s.tree.Read("source/dossier/a.txt"), "a");
    EXPECT_FALSE(s.tree.Exists("source/dossier/dossier"));
    s.ExpectOneLogLinePerFailure("kv.copy");
}

// Names that differ only in case, side by side in a Linux folder, copied onto a file system that
// takes them for one name (a FAT image on Linux, whose driver also refuses direct reads and has
// no permissions to keep; on Windows every volume, the twins made on Wine's Z: drive through the
// Unix shell): the twins are copied side by side, one takes the name, the other fails and is
// named; tried again, it still never replaces what the copy put there. Where a file of that name
// stood there before, the first twin replaces it and the second never replaces that copy.
TEST(CopyAndVerify, ATwinByCaseNeverReplacesWhatTheCopyPutThere) {
    for (const bool takenBefore : {false, true}) {
        SCOPED_TRACE(takenBefore ? "le nom pris avant" : "le nom libre");
        Scene s;
#ifdef _WIN32
        testing_support::TempTree source(files_test::kUnixRoot);
        ASSERT_TRUE(source.Valid());
        ASSERT_TRUE(files_test::RunUnixShell("cd '" + files_test::UnixPathOf(source.Root()) +
                                             "' && printf premier > Rapport.txt && printf second > "
                                             "rapport.txt"));
        testing_support::TempTree target;
#else
        testing_support::TestVolume fat(testing_support::VolumeKind::Fat, 64LL << 20);
        if (!fat.Mounted()) {
            GTEST_SKIP() << fat.WhyNot();
        }
        testing_support::TempTree source;
        source.CreateFile("Rapport.txt", "premier");
        source.CreateFile("rapport.txt", "second");
        testing_support::TempTree target(fat.Root());
#endif
        if (takenBefore) {
            target.CreateFile("Rapport.txt", "ancien");
        }
        s.Show(vireo::kLeftPanel, source.Root());
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"Rapport.txt", "rapport.txt"}));
        s.dialogs.AnswerText(target.Root());
        s.dialogs.AnswerYes();
        s.dialogs.AnswerNo();

        CopyAndVerifyLeft();

        // Whichever twin took the name holds its own source's bytes; the other is named.
        const std::string kept = target.Read("Rapport.txt");
        ASSERT_TRUE(kept == "premier" || kept == "second") << kept;
        const std::string failed = source.Path(kept == "premier" ? "rapport.txt" : "Rapport.txt");
        const std::string summary =
            Msg(kDoneTitle,
                "Copie vérifiée terminée : 1 fichier copié et vérifié\r1 échec :\r" + failed +
                    " : un élément de ce nom est apparu ici entre-temps\r\rRéessayer la "
                    "copie de l'élément en échec ?");
        const std::string again =
            Msg(kDoneTitle,
                "Copie vérifiée terminée : 0 fichier copié et vérifié\r1 échec :\r" + failed +
                    " : un élément de ce nom est apparu ici entre-temps\r\rRéessayer la "
                    "copie de l'élément en échec ?");
        EXPECT_EQ(s.Messages(), (std::vector<std::string>{summary, again}));
        EXPECT_EQ(target.Read("Rapport.txt"), kept);
        EXPECT_EQ(source.Read("Rapport.txt"), "premier");
        EXPECT_EQ(source.Read("rapport.txt"), "second");
    }
}

TEST(CopyAndVerifyDeathTest, DriveListRowsAreRefusedWithTheirMessage) {
    Scene s;
    s.Show(vireo::kLeftPanel, "");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {DriveRow()}));
    s.dialogs.AnswerText(s.target);
    const auto body = [&] {
        CopyAndVerifyLeft();
        return fileops_test::SameMessages(
            s.Messages(),
            {Msg("Erreur!", "Le Dossier " + DriveRow() +
                                "\rn'a pu être copié. Il est peut-être en cours d'utilisation"),
             Msg(kDoneTitle, "Copie vérifiée terminée : 0 fichier copié et vérifié")});
    };
    fileops_test::RunWhereNoDriveIsHarmed(body);
}

}  // namespace
