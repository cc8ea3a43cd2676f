// Copies and moves from a volume that stops answering or fails partway, through the program's
// own commands: the window keeps answering while they wait, every failed item is reported,
// and nothing of the source or of the target's other files is lost.
#include <filesystem>
#include <functional>

#include "fileops/copy.h"
#include "fileops/move.h"
#include "files_fault_cases.h"
#include "platform/dialogs.h"
#include "volumes/volume_scene.h"

namespace volumes_test {
namespace {

using files_test::Snapshot;
using files_test::Take;
using vireo::kLeftPanel;
using vireo::kRightPanel;

// How long a walk is kept waiting on the volume while the window's answers are measured.
constexpr int kObservedMs = 300;

std::string Msg(const std::string& title, const std::string& text) {
    return title + "|" + text;
}

enum class Operation { Copy, Move, Drop };

const char* NameOf(Operation operation) {
    switch (operation) {
        case Operation::Copy:
            return "copy";
        case Operation::Move:
            return "move";
        case Operation::Drop:
            return "drop";
    }
    return "";
}

// Answers every question Yes, every chooser with `destination`, and keeps the messages.
class YesToAll {
public:
    explicit YesToAll(std::string destination) : destination_(std::move(destination)) {
        platform::SetDialogResponder([this](const platform::DialogRequest& request) {
            platform::DialogAnswer answer;
            if (request.kind == platform::DialogKind::MessageBox) {
                messages_.push_back(request.title + "|" + request.text);
                answer.button = request.buttons == platform::MessageButtons::YesNo
                                    ? platform::kAnswerYes
                                    : platform::kAnswerOk;
            } else {
                answer.text = destination_;
            }
            return answer;
        });
    }
    ~YesToAll() { platform::SetDialogResponder({}); }
    YesToAll(const YesToAll&) = delete;
    YesToAll& operator=(const YesToAll&) = delete;

    std::vector<std::string> Take() { return std::exchange(messages_, {}); }

private:
    std::string destination_;
    std::vector<std::string> messages_;
};

class VolumeFileOps : public VolumeScene {
protected:
    // Selects the rows named in the left panel, which shows `folder`.
    void SelectLeft(const std::string& folder, const std::vector<std::string>& names) {
        Show(kLeftPanel, folder);
        for (int row = 0; row < platform::FileListRowCount(ids::kLeftList); ++row) {
            const std::string name = platform::FileListRowName(ids::kLeftList, row);
            const bool wanted = std::find(names.begin(), names.end(), name) != names.end();
            platform::SetFileListRowSelected(ids::kLeftList, row, wanted);
        }
    }

    // Runs the operation on `names` of the left panel's `folder` into the right panel's folder,
    // a drop as the toolkit hands it to the loop; the messages it showed.
    std::vector<std::string> Run(Operation operation, const std::string& folder,
                                 const std::vector<std::string>& names) {
        YesToAll dialogs(right);
        if (operation == Operation::Drop) {
            platform::Event drop;
            drop.kind = platform::EventKind::FilesDropped;
            drop.window = ids::kMainWindow;
            drop.source = ids::kRightList;
            for (const std::string& name : names) {
                drop.droppedFiles.push_back(folder + name);
            }
            platform::DiscardPendingEvents();
            platform::PostEvent(drop);
            EXPECT_EQ(platform::WaitForEvent(), platform::EventKind::FilesDropped);
            vireo::DropMove(kRightPanel);
        } else {
            SelectLeft(folder, names);
            if (operation == Operation::Copy) {
                vireo::CopySelection(kLeftPanel);
            } else {
                vireo::MoveSelection(kLeftPanel);
            }
        }
        return dialogs.Take();
    }

    // Empties the volume and the right panel's folder for the next case.
    void ClearBoth() {
        volume.Command("heal");
        for (const std::string& folder : {volume.Backing().Root(), right}) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                std::filesystem::remove_all(entry.path());
            }
        }
    }
};

// While the walk waits on the volume, the window keeps repainting and its timers run (the busy
// bar moves); once the volume answers, the walk ends as it would have.
TEST_F(VolumeFileOps, AWalkWaitingOnAStalledVolumeKeepsTheWindowAnswering) {
    for (const Operation operation : {Operation::Copy, Operation::Move, Operation::Drop}) {
        for (const char* kind : {"open", "read"}) {
            SCOPED_TRACE(std::string(NameOf(operation)) + ", " + kind + " stalled");
            volume.Backing().CreateFile("lent/photo.jpg", std::string(200000, 'p'));
            const std::string folder = volume.Root() + "lent/";
            volume.Stall(kind);
            UiGapMeter meter;
            const ReleaseOnceWaitedOn release(volume, kObservedMs);
            const std::vector<std::string> messages = Run(operation, folder, {"photo.jpg"});
            EXPECT_TRUE(release.WaitedOn()) << "the walk never waited on the volume";
            EXPECT_LT(meter.Report(std::string(NameOf(operation)) + " from a volume, " + kind +
                                   " stalled"),
                      kMostUiStallMs);
            EXPECT_EQ(local.Read("droite/photo.jpg"), std::string(200000, 'p'));
            EXPECT_EQ(volume.Backing().Exists("lent/photo.jpg"), operation == Operation::Copy);
            for (const std::string& message : messages) {
                EXPECT_EQ(message.find("n'a pu"), std::string::npos) << message;
            }
            ClearBoth();
        }
    }
}

// A file of the volume whose reads fail partway (a stick pulled out): each operation reports
// the item that failed, goes on with the others, never removes a source it did not copy and
// never touches the target's other files.
TEST_F(VolumeFileOps, AFileThatFailsPartwayIsReportedAndNothingIsLost) {
    struct Case {
        Operation operation;
        std::vector<std::string> messages;
    };
    const std::string end =
        Msg("Copie de fichiers", "La copie des fichiers sélectionnés est terminée");
    const Case cases[] = {
        {Operation::Copy,
         {Msg("Erreur!",
              "Le Dossier album\rn'a pu être copié. Il est peut-être en cours d'utilisation"),
          Msg("Erreur!",
              "Le Fichier seul.jpg\rn'a pu être copié. Il est peut-être en cours d'utilisation"),
          end}},
        {Operation::Move,
         {Msg("DOSSIER EXISTANT", "Le dossier album existe déjà, voulez-vous le remplacer ?"),
          Msg("ERREUR", "Le dossier album n'a pu être déplacé."),
          Msg("Erreur!",
              "Le Fichier seul.jpg\rn'a pu être déplacé. Il est peut-être en cours d'utilisation"),
          Msg("Déplacement de fichiers", "Le Déplacement des fichiers sélectionnés est terminé")}},
        {Operation::Drop,
         {Msg("DOSSIER EXISTANT", "Le dossier album existe déjà, voulez-vous le remplacer ?"),
          Msg("ERREUR", "Le dossier album n'a pu être déplacé."),
          Msg("FICHIER EXISTANT", "Le fichier seul.jpg existe déjà, voulez-vous le remplacer ?"),
          Msg("ERREUR", "Le fichier seul.jpg n'a pu être déplacé.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.operation));
        testing_support::TempTree& backing = volume.Backing();
        backing.CreateFile("cle/album/a.jpg", "aaa");
        backing.CreateFile("cle/album/b.jpg", std::string(300000, 'b'));
        backing.CreateFile("cle/album/c.jpg", "ccc");
        backing.CreateFile("cle/seul.jpg", std::string(300000, 's'));
        backing.CreateFile("cle/bon.jpg", "bon");
        // The target already holds some of these names, and files of its own.
        local.CreateFile("droite/album/b.jpg", "ancien b");
        local.CreateFile("droite/album/garder.txt", "à garder");
        local.CreateFile("droite/mien.txt", "à moi");
        // A move never replaces a file (the move would fail for that alone), the others do.
        if (c.operation != Operation::Move) {
            local.CreateFile("droite/seul.jpg", "ancien seul");
        }
        volume.Command("fail-read b.jpg 100000");
        volume.Command("fail-read seul.jpg 100000");
        const Snapshot source = Take(backing.Path("cle/"));
        const Snapshot target = Take(right);

        EXPECT_EQ(Run(c.operation, volume.Root() + "cle/", {"album", "seul.jpg", "bon.jpg"}),
                  c.messages);

        // What failed stays where it was, whole; what did not fail went through.
        Snapshot sourceLeft = source;
        Snapshot targetNow = target;
        if (c.operation != Operation::Copy) {
            sourceLeft.erase("bon.jpg");
        }
        targetNow["bon.jpg"] = source.at("bon.jpg");
        const Snapshot afterSource = Take(backing.Path("cle/"));
        EXPECT_EQ(afterSource, sourceLeft);
        // The target's own files are as they were; what the failed folder brought is all
        // whole (a.jpg, c.jpg), never a piece of b.jpg.
        Snapshot afterTarget = Take(right);
        for (const char* brought : {"album/a.jpg", "album/c.jpg"}) {
            if (afterTarget.count(brought) != 0) {
                EXPECT_EQ(afterTarget[brought], source.at(brought));
                afterTarget.erase(brought);
            }
        }
        EXPECT_EQ(afterTarget, targetNow);
        EXPECT_TRUE(files_test::Temporaries(Take(right)).empty());

        ClearBoth();
    }
}

// The stick is pulled out in the middle of a walk: from then on every call on it fails. Every
// item that did not go through is reported, and each file is whole at the source or at the
// target (or both, when its source could no longer be removed), the target's own files as
// they were.
TEST_F(VolumeFileOps, AStickPulledOutDuringAWalkLosesNothing) {
    for (const Operation operation : {Operation::Copy, Operation::Move, Operation::Drop}) {
        SCOPED_TRACE(NameOf(operation));
        testing_support::TempTree& backing = volume.Backing();
        backing.CreateFile("cle/a.jpg", std::string(1000, 'a'));
        backing.CreateFile("cle/b.jpg", std::string(400000, 'b'));
        backing.CreateFile("cle/c.jpg", std::string(1000, 'c'));
        backing.CreateFile("cle/dossier/d.jpg", std::string(1000, 'd'));
        local.CreateFile("droite/mien.txt", "à moi");
        Show(kLeftPanel, volume.Root() + "cle/");
        const Snapshot source = Take(backing.Path("cle/"));
        const Snapshot target = Take(right);
        volume.Command("pull-after 200000");

        const std::vector<std::string> messages =
            Run(operation, volume.Root() + "cle/", {"a.jpg", "b.jpg", "c.jpg", "dossier"});
        // The selection walks folders first: the folder goes before the stick is pulled. A drop
        // goes in its order, and finds the folder on a stick that is gone.
        std::vector<std::string> failures = {"b.jpg", "c.jpg"};
        if (operation == Operation::Drop) {
            failures.push_back("dossier");
        }
        for (const std::string& failed : failures) {
            EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                    [&](const std::string& message) {
                                        return message.find(failed) != std::string::npos &&
                                               message.find("n'a pu") != std::string::npos;
                                    }))
                << failed;
        }
        const Snapshot sourceNow = Take(backing.Path("cle/"));
        const Snapshot targetNow = Take(right);
        for (const auto& [path, what] : source) {
            const bool atSource = sourceNow.count(path) != 0 && sourceNow.at(path) == what;
            const bool atTarget = targetNow.count(path) != 0 && targetNow.at(path) == what;
            EXPECT_TRUE(atSource || atTarget) << path << " is lost";
            if (sourceNow.count(path) != 0) {
                EXPECT_EQ(sourceNow.at(path), what) << path;
            }
        }
        for (const auto& [path, what] : targetNow) {
            EXPECT_EQ(what, target.count(path) != 0 ? target.at(path) : source.at(path)) << path;
        }
        EXPECT_TRUE(files_test::Temporaries(targetNow).empty());
        ClearBoth();
    }
}

}  // namespace
}  // namespace volumes_test
