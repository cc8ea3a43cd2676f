// The walks over many items run on one worker: failures in the middle are still reported one by
// one in walk order while the walk waits, on the user-interface thread, with the progress
// window open (and the main window disabled where the command disables it); a long call inside
// a walk stays on the walk's worker; and a list that shows a folder the walk changes re-reads it
// once the walk is over, not during it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fileops/copy.h"
#include "fileops/delete_recycle.h"
#include "fileops/long_call.h"
#include "fileops/move.h"
#include "fileops_scene.h"
#include "platform/events.h"
#include "platform/files.h"
#ifndef _WIN32
#include "platform/files/posix/fault_injection.h"
#endif
#include "support/private_home.h"
#include "support/toolkit_probe.h"

namespace {

using fileops_test::Msg;
using fileops_test::Scene;
using fileops_test::Snapshot;
#ifndef _WIN32
using platform::fault_injection::FailNext;
using platform::fault_injection::Fault;
#endif

const testing_support::PrivateHome kHome("walks");

const std::vector<std::string> kNames = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"};
// b and e fail; each message must come after the item before it and before the item after it.
const std::vector<std::string> kFailing = {"b.txt", "e.txt"};

const std::string kInUse = "\rn'a pu être %. Il est peut-être en cours d'utilisation";

std::string InUse(const std::string& prefix, const std::string& name, const std::string& done) {
    std::string text = kInUse;
    text.replace(text.find('%'), 1, done);
    return Msg("Erreur!", prefix + name + text);
}

// What the program showed when a dialog came up, and how far the walk had gone.
struct WalkMoment {
    std::string dialog;
    bool onUiThread = false;
    bool progressShown = false;
    bool mainEnabled = false;
    std::vector<bool> done;  // per name of kNames
};

using Done = std::function<bool(Scene&, const std::string& item)>;

// Notes a WalkMoment at every dialog of the scene, `done` telling how far the walk has gone.
void NoteMoments(Scene& s, Done done, std::vector<WalkMoment>& moments) {
    const std::thread::id uiThread = std::this_thread::get_id();
    s.dialogs.WatchEachRequest([&s, done, &moments, uiThread](const platform::DialogRequest& r) {
        WalkMoment moment;
        moment.dialog = r.title + "|" + r.text;
        moment.onUiThread = std::this_thread::get_id() == uiThread;
        moment.progressShown = platform::IsWindowOpen(vireo::CurrentProgressWindow);
        moment.mainEnabled = platform::IsWindowEnabled(ids::kMainWindow);
        for (const std::string& name : kNames) {
            moment.done.push_back(done(s, name));
        }
        moments.push_back(moment);
    });
}

struct WalkCase {
    const char* name;
    // Makes the item fail when the walk reaches it.
    std::function<void(Scene&, const std::string& item)> fail;
    // The command on the left panel, the chooser answered with the target where it asks.
    void (*command)(vireo::PanelPair);
    bool choosesTarget;  // copy and move; the removals ask for a confirmation instead
    Done done;           // true once the walk has dealt with the item
    std::function<std::string(const std::string& item)> message;
    std::string last;  // the message after the walk, "" when none
    // Done to every item before the walk, when not null.
    std::function<void(Scene&, const std::string& item)> each = nullptr;
};

#ifndef _WIN32
// Every item as if the target lay on another volume: the moves copy, and their sources wait
// for the walk's flush.
void OnAnotherVolume(Scene& s, const std::string& item) {
    FailNext(Fault::CrossDevice, s.tree.Path("source/" + item), 1, EXDEV);
}
#endif

bool Copied(Scene& s, const std::string& name) {
    return s.tree.Exists("cible/" + name);
}
bool Gone(Scene& s, const std::string& name) {
    return !s.tree.Exists("source/" + name);
}

std::vector<WalkCase> Cases() {
    return {
        {"copy",
         [](Scene& s, const std::string& item) { s.HoldUnreadable(s.tree.Path("source/" + item)); },
         vireo::CopySelection, true, Copied,
         [](const std::string& n) { return InUse("Le Fichier ", n, "copié"); },
         "Copie de fichiers|La copie des fichiers sélectionnés est terminée"},
        // A move never replaces: what is already there makes it fail.
        {"move",
         [](Scene& s, const std::string& item) { s.tree.CreateFile("cible/" + item, "déjà là"); },
         vireo::MoveSelection, true, Gone,
         [](const std::string& n) { return InUse("Le Fichier ", n, "déplacé"); },
         "Déplacement de fichiers|Le Déplacement des fichiers sélectionnés est terminé"},
#ifndef _WIN32  // Windows moves each file of a walk at once, with no flush to wait for
        // The failure comes at the flush, at the latest at the walk's end, and is still
        // shown in walk order, each message before the next source goes.
        {"move across volumes, a source that resists",
         [](Scene& s, const std::string& item) {
             FailNext(Fault::Remove, s.tree.Path("source/" + item), 1, EBUSY);
         },
         vireo::MoveSelection, true, Gone,
         [](const std::string& n) { return InUse("Le Fichier ", n, "déplacé"); },
         "Déplacement de fichiers|Le Déplacement des fichiers sélectionnés est terminé",
         OnAnotherVolume},
        // Each message comes only once the moves before it are complete.
        {"move across volumes, a copy that fails",
         [](Scene& s, const std::string& item) {
             FailNext(Fault::Open, s.tree.Path("source/" + item), 1, EACCES);
         },
         vireo::MoveSelection, true, Gone,
         [](const std::string& n) { return InUse("Le Fichier ", n, "déplacé"); },
         "Déplacement de fichiers|Le Déplacement des fichiers sélectionnés est terminé",
         OnAnotherVolume},
#endif
        {"delete",
         [](Scene& s, const std::string& item) {
             s.HoldUndeletable(s.tree.Path("source/" + item));
         },
         vireo::AskThenDelete, false, Gone,
         [](const std::string& n) { return InUse("Le Fichier ", n, "supprimé"); }, ""},
        // Gone from the disk while the list still shows it: the trash cannot take it.
        {"recycle",
         [](Scene& s, const std::string& item) {
             std::remove(s.tree.Path("source/" + item).c_str());
         },
         vireo::AskThenRecycle, false,
         [](Scene&, const std::string& name) {
             return platform::PathKind(kHome.TrashFile(name)) != platform::kPathMissing;
         },
         [](const std::string& n) { return InUse("", n, "supprimé"); }, ""},
    };
}

TEST(Walks, FailuresInTheMiddleComeInWalkOrderWhileTheWalkWaits) {
    for (const WalkCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Scene s;
        for (const std::string& name : kNames) {
            s.tree.CreateFile("source/" + name, std::string(c.name) + name);
        }
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, kNames));
        std::vector<WalkMoment> moments;
        NoteMoments(s, c.done, moments);

        for (const std::string& name : kNames) {
            if (c.each) {
                c.each(s, name);
            }
        }
        for (const std::string& name : kFailing) {
            c.fail(s, name);
        }
        const Snapshot before = s.All();
        if (c.choosesTarget) {
            s.dialogs.AnswerText(s.target);
        } else {
            s.dialogs.AnswerYes();
        }
        c.command(vireo::kLeftPanel);

        std::vector<std::string> expected;
        for (const std::string& name : kFailing) {
            expected.push_back(c.message(name));
        }
        if (!c.last.empty()) {
            expected.push_back(c.last);
        }
        // The first dialog comes before the walk: the chooser of copy and move, the
        // confirmation of the removals.
        moments.erase(moments.begin());
        std::vector<std::string> shown = s.Messages();
        if (!c.choosesTarget) {
            shown.erase(shown.begin());
        }
        EXPECT_EQ(shown, expected);
        ASSERT_EQ(moments.size(), expected.size());
        // b's message: a done, c to f untouched; e's message: a to d done, f untouched.
        const std::vector<std::vector<bool>> progress = {{true, false, false, false, false, false},
                                                         {true, false, true, true, false, false}};
        for (std::size_t i = 0; i < kFailing.size(); ++i) {
            SCOPED_TRACE(kFailing[i]);
            EXPECT_TRUE(moments[i].onUiThread);
            EXPECT_TRUE(moments[i].progressShown);
            // Copy and move disable the main window during their walk, the removals do not.
            EXPECT_EQ(moments[i].mainEnabled, !c.choosesTarget);
            EXPECT_EQ(moments[i].done, progress[i]);
        }
        for (const std::string& name : kNames) {
            const bool fails = std::find(kFailing.begin(), kFailing.end(), name) != kFailing.end();
            EXPECT_EQ(c.done(s, name), !fails) << name;
            if (c.each && fails) {
                // A failed move leaves its source as it was and no copy of it.
                EXPECT_EQ(s.All().at("source/" + name), before.at("source/" + name)) << name;
                EXPECT_FALSE(s.tree.Exists("cible/" + name)) << name;
            }
        }
        if (!c.last.empty()) {
            EXPECT_TRUE(moments.back().onUiThread);
            EXPECT_FALSE(moments.back().progressShown);
            EXPECT_TRUE(moments.back().mainEnabled);
        }
        EXPECT_FALSE(platform::IsWindowOpen(vireo::CurrentProgressWindow));
        EXPECT_TRUE(platform::IsWindowEnabled(ids::kMainWindow));
    }
}

// Across volumes each question also comes only once the moves before it are complete.
TEST(Walks, ADropAsksItsQuestionsInOrderBeforeMovingOn) {
    for (const bool across : fileops_test::kAcrossVolumeCases) {
        SCOPED_TRACE(across ? "across volumes" : "within one volume");
        Scene s;
        std::vector<std::string> dropped;
        for (const std::string& name : kNames) {
            dropped.push_back(s.tree.CreateFile("source/" + name, "déposé"));
#ifndef _WIN32
            if (across) {
                OnAnotherVolume(s, name);
            }
#endif
        }
        for (const std::string& name : kFailing) {
            s.tree.CreateFile("cible/" + name, "déjà là");
        }
        std::vector<WalkMoment> moments;
        NoteMoments(s, Gone, moments);
        platform::Event drop;
        drop.kind = platform::EventKind::FilesDropped;
        drop.window = ids::kMainWindow;
        drop.source = ids::kRightList;
        drop.droppedFiles = dropped;
        platform::DiscardPendingEvents();
        platform::PostEvent(drop);
        ASSERT_EQ(platform::WaitForEventFor(5000), platform::EventKind::FilesDropped);
        s.dialogs.AnswerNo();
        s.dialogs.AnswerYes();

        vireo::DropMove(vireo::kRightPanel);

        const auto exists = [](const std::string& name) {
            return Msg("FICHIER EXISTANT",
                       "Le fichier " + name + " existe déjà, voulez-vous le remplacer ?");
        };
        EXPECT_EQ(s.Messages(), (std::vector<std::string>{exists("b.txt"), exists("e.txt")}));
        ASSERT_EQ(moments.size(), 2u);
        EXPECT_EQ(moments[0].done, (std::vector<bool>{true, false, false, false, false, false}));
        EXPECT_EQ(moments[1].done, (std::vector<bool>{true, false, true, true, false, false}));
        for (const WalkMoment& moment : moments) {
            EXPECT_TRUE(moment.onUiThread);
            EXPECT_TRUE(moment.progressShown);
        }
        // No keeps the file in the target, Yes replaces it.
        EXPECT_EQ(s.tree.Read("cible/b.txt"), "déjà là");
        EXPECT_EQ(s.tree.Read("cible/e.txt"), "déposé");
        EXPECT_TRUE(s.tree.Exists("source/b.txt"));
        EXPECT_FALSE(s.tree.Exists("source/f.txt"));
    }
}

TEST(RunWalk, LongCallsStayOnTheWalksWorkerAndMessagesGoToTheUiThread) {
    testing_support::ScriptedDialogs dialogs;
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id messageThread;
    dialogs.WatchEachRequest(
        [&](const platform::DialogRequest&) { messageThread = std::this_thread::get_id(); });
    dialogs.AnswerYes();
    std::thread::id walkThread;
    std::thread::id callThread;
    int answer = 0;
    // A timer of the user-interface thread fires while the walk works (before any message box,
    // whose own loop would fire it too).
    std::atomic<bool> fired{false};
    const testing_support::Timeout soon(1, [&] { fired = true; });
    bool firedDuringWalk = false;
    vireo::RunWalk([&] {
        // The bound only keeps a broken hand-off from hanging the test.
        for (int i = 0; i < 10000 && !fired; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        firedDuringWalk = fired;
        walkThread = std::this_thread::get_id();
        vireo::RunLongFileCall([&] {
            callThread = std::this_thread::get_id();
            return true;
        });
        answer = vireo::ShowWalkMessage("Question", "Oui ?", platform::MessageIcon::Question,
                                        platform::MessageButtons::YesNo);
    });
    EXPECT_NE(walkThread, uiThread);
    EXPECT_EQ(callThread, walkThread);
    EXPECT_EQ(messageThread, uiThread);
    EXPECT_EQ(answer, platform::kAnswerYes);
    EXPECT_TRUE(firedDuringWalk);
    // Outside a walk the message box is just the message box.
    dialogs.AnswerNo();
    EXPECT_EQ(vireo::ShowWalkMessage("Question", "Non ?", platform::MessageIcon::Question,
                                     platform::MessageButtons::YesNo),
              platform::kAnswerNo);
}

TEST(Walks, AListShowingAFolderTheWalkChangesReReadsItOnlyOnceTheWalkIsOver) {
    Scene s;
    // Changes made just before the walk reach the list's watch only while the walk runs.
    for (const std::string& name : kNames) {
        s.tree.CreateFile("cible/" + name, name);
    }
    ASSERT_EQ(platform::FileListRowCount(vireo::kRightPanel.list), 1);
    // Well past the quiet time after which the list would re-read its folder.
    std::atomic<bool> timeUp{false};
    const testing_support::Timeout later(800, [&] { timeUp = true; });

    vireo::RunWalk([&] {
        // The bound only keeps a broken hand-off from hanging the test.
        for (int i = 0; i < 20000 && !timeUp; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    EXPECT_TRUE(timeUp);
    EXPECT_EQ(platform::FileListRowCount(vireo::kRightPanel.list), 1);
    // Held back, not lost: the list re-reads the folder as soon as the loop runs again.
    const int expected = 1 + static_cast<int>(kNames.size());
    // A precise tick keeps each wait short whatever the wait's own timer does.
    const testing_support::TickCounter wakeUps;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (platform::FileListRowCount(vireo::kRightPanel.list) != expected &&
           std::chrono::steady_clock::now() < deadline) {
        platform::WaitForEventFor(50);
    }
    EXPECT_EQ(platform::FileListRowCount(vireo::kRightPanel.list), expected);
}

}  // namespace
