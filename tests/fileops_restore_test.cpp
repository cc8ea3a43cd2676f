// Restore to the other panel through the real main window and its preview window: what the
// preview shows of a plan, each rule's outcome on real folders with no live file lost, a cancel
// that writes nothing, the check of the copies, the requests it refuses, and the keys and menu
// items that reach it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ids.h"
#include "backup/restore_names.h"
#include "commands/dispatch_table.h"
#include "commands/event_loop.h"
#include "commands/key_table.h"
#include "fileops/copy_verify.h"
#include "fileops/read_back_seam.h"
#include "fileops/restore.h"
#include "fileops_restore_scene.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/menus.h"
#include "platform/table.h"
#include "platform/windows.h"
#include "support/toolkit_probe.h"

namespace {

using fileops_test::Msg;
using fileops_test::Scene;
using fileops_test::Snapshot;
using restore_ui_test::MakeAt;

const testing_support::PrivateHome kHome("restore-ui");

constexpr int kPreview = ids::kRestorePreviewWindow;
const std::string kComputing = "Calcul de l'aperçu en cours...";
const std::string kTitle = "Restaurer vers l'autre panneau";

// What the preview showed once its plan had come.
struct PreviewSeen {
    bool shown = false;
    std::string title;
    int owner = -1;
    bool mainEnabled = true;
    bool previewEnabled = false;
    std::string folders;
    std::string counts;
    std::string newerCaption;
    std::vector<std::vector<std::string>> newer;  // the table's cells, row by row
    std::vector<int> checkedRules;
    bool verify = true;
    int focused = -1;
};

PreviewSeen Look() {
    PreviewSeen seen;
    seen.shown = true;
    seen.title = platform::WindowTitle(kPreview);
    seen.owner = platform::WindowOwner(kPreview);
    seen.mainEnabled = platform::IsWindowEnabled(ids::kMainWindow);
    seen.previewEnabled = platform::IsWindowEnabled(kPreview);
    seen.folders = platform::ControlText(ids::kRestoreFolders);
    seen.counts = platform::ControlText(ids::kRestoreCounts);
    seen.newerCaption = platform::ControlText(ids::kRestoreNewerCaption);
    for (int row = 0; row < platform::TableRowCount(ids::kRestoreNewerTable); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < 3; ++column) {
            cells.push_back(testing_support::TableCellShown(ids::kRestoreNewerTable, row, column));
        }
        seen.newer.push_back(cells);
    }
    for (const int rule : {ids::kRestoreRuleIgnore, ids::kRestoreRuleOlder,
                           ids::kRestoreRuleKeepBoth, ids::kRestoreRuleAll}) {
        if (platform::IsControlChecked(rule)) {
            seen.checkedRules.push_back(rule);
        }
    }
    seen.verify = platform::IsControlChecked(ids::kRestoreVerify);
    seen.focused = platform::FocusedControl();
    return seen;
}

// Once the preview shows its plan and has the keyboard (from the preview's own loop), notes
// what it shows and acts as the user would; a preview that shows no plan in time is cancelled,
// and fails the test.
void WhenPlanShows(PreviewSeen& seen, std::function<void()> act,
                   std::chrono::steady_clock::time_point deadline =
                       std::chrono::steady_clock::now() + std::chrono::seconds(20)) {
    testing_support::RunSoon([&seen, act = std::move(act), deadline]() mutable {
        const int focused = platform::FocusedControl();
        const bool ready = platform::IsWindowOpen(kPreview) &&
                           platform::ControlText(ids::kRestoreCounts) != kComputing &&
                           testing_support::WindowOfControl(focused) == kPreview;
        if (!ready && std::chrono::steady_clock::now() < deadline) {
            WhenPlanShows(seen, std::move(act), deadline);
            return;
        }
        if (!ready) {
            ADD_FAILURE() << "the preview showed no plan";
            testing_support::ClickAsUser(ids::kRestoreCancel);
            return;
        }
        seen = Look();
        act();
    });
}

void Click(int control) {
    testing_support::ClickAsUser(control);
}

// Does `act` again while the preview stays open: under Wine on a loaded machine an input sent
// to a window that has only just become active is now and then dropped on the way, and one
// lost key must not leave the test waiting for ever. The preview still has to close.
void RepeatUntilPreviewCloses(std::function<void()> act,
                              std::chrono::steady_clock::time_point deadline,
                              std::chrono::steady_clock::time_point again) {
    testing_support::RunSoon([act = std::move(act), deadline, again]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (!platform::IsWindowOpen(kPreview)) {
            return;
        }
        if (now >= deadline) {
            ADD_FAILURE() << "the preview did not close";
            testing_support::ClickAsUser(ids::kRestoreCancel);
            return;
        }
        if (now >= again) {
            act();
            again = now + std::chrono::seconds(3);
        }
        RepeatUntilPreviewCloses(std::move(act), deadline, again);
    });
}

// A backup folder ("source") and a live folder ("cible") with each state of a pair, the live
// files' bytes told apart by `tag`.
struct Pairs {
    explicit Pairs(Scene& s, const std::string& tag) {
        MakeAt(s, "source/nouveau.txt", "sauvegarde nouveau " + tag, 0);
        MakeAt(s, "source/pareil.txt", "pareil " + tag, 0);
        MakeAt(s, "cible/pareil.txt", "pareil " + tag, 0);
        MakeAt(s, "source/ancien.txt", "sauvegarde ancien " + tag, 0);
        MakeAt(s, "cible/ancien.txt", "ici ancien " + tag, -24);
        MakeAt(s, "source/recent.txt", "sauvegarde recent " + tag, 0);
        MakeAt(s, "cible/recent.txt", "ici recent, modifie depuis " + tag, 24);
        MakeAt(s, "source/dossier/dedans.txt", "sauvegarde dedans " + tag, 0);
        MakeAt(s, "cible/dossier/seul.txt", "seulement ici " + tag, 0);
        MakeAt(s, "source/pas choisi.txt", "pas choisi " + tag, 0);
    }
    static std::vector<std::string> Chosen() {
        return {"nouveau.txt", "pareil.txt", "ancien.txt", "recent.txt", "dossier"};
    }
};

TEST(RestorePreview, ShowsThePlanOwnedByTheMainWindowWhichTakesNoInputMeanwhile) {
    Scene s;
    Pairs pairs(s, "apercu");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, Pairs::Chosen()));
    const Snapshot before = s.All();
    PreviewSeen seen;
    WhenPlanShows(seen, [] { Click(ids::kRestoreCancel); });

    vireo::RestoreToOtherPanel(vireo::kLeftPanel);

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, kTitle);
    EXPECT_EQ(seen.owner, ids::kMainWindow);
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_TRUE(seen.previewEnabled);
    EXPECT_EQ(seen.folders, "Depuis la sauvegarde : " + s.source + "\rVers : " + s.target);
    EXPECT_EQ(seen.counts,
              "2 nouveaux, 1 identique (ignoré), 1 plus ancien ici, 1 plus récent ici ⚠");
    EXPECT_EQ(seen.newerCaption,
              "Plus récents ici que dans la sauvegarde (un remplacement y perdrait des "
              "modifications) :");
    ASSERT_EQ(seen.newer.size(), 1u);
    EXPECT_EQ(seen.newer[0][0], "recent.txt");
    // The live file is the newer by a day, as the two dates show ("14/06/2024 10:32:07").
    EXPECT_EQ(seen.newer[0][1].size(), 19u);
    EXPECT_NE(seen.newer[0][1], seen.newer[0][2]);
    EXPECT_EQ(seen.newer[0][1].substr(10), seen.newer[0][2].substr(10)) << "the same hour";
    // Nothing that exists here changes unless the user chooses so; no check unless asked.
    EXPECT_EQ(seen.checkedRules, std::vector<int>{ids::kRestoreRuleIgnore});
    EXPECT_FALSE(seen.verify);
    EXPECT_EQ(seen.focused, ids::kRestoreRuleIgnore);

    EXPECT_FALSE(platform::IsWindowOpen(kPreview));
    EXPECT_TRUE(platform::IsWindowEnabled(ids::kMainWindow));
    EXPECT_TRUE(s.Messages().empty()) << "a cancel says nothing";
    EXPECT_EQ(s.All(), before);
}

TEST(RestorePreview, SaysWhenNoLiveFileIsNewerAndWhatItCouldNotRead) {
    Scene s;
    MakeAt(s, "source/a.txt", "a", 0);
    MakeAt(s, "source/b.txt", "b", 0);
    MakeAt(s, "cible/b.txt", "b ici", -5);
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt", "b.txt"}));
    PreviewSeen seen;
    WhenPlanShows(seen, [] { Click(ids::kRestoreCancel); });

    vireo::RestoreToOtherPanel(vireo::kLeftPanel);

    EXPECT_EQ(seen.counts,
              "1 nouveau, 0 identique (ignoré), 1 plus ancien ici, 0 plus récent ici ⚠");
    EXPECT_EQ(seen.newerCaption, "Aucun fichier n'est plus récent ici que dans la sauvegarde.");
    EXPECT_TRUE(seen.newer.empty());
}

// Escape, "Annuler", Enter on "Annuler" and the close box: nothing is written, nothing said,
// and the focus is back where the user was.
TEST(RestorePreview, EveryWayOutWritesNothing) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Echap", [] { testing_support::PressKeyAsUser({platform::Key::Escape}); }},
        {"Annuler", [] { Click(ids::kRestoreCancel); }},
        {"Entrée sur Annuler",
         [] {
             platform::FocusControl(ids::kRestoreCancel);
             testing_support::PressKeyAsUser({platform::Key::Enter});
         }},
        {"case de fermeture", [] { testing_support::AskToCloseAsUser(kPreview); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        Scene s;
        Pairs pairs(s, name);
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, Pairs::Chosen()));
        platform::ActivateWindowById(ids::kMainWindow);
        ASSERT_TRUE(testing_support::WaitUntilActive(ids::kMainWindow));
        platform::FocusControl(ids::kLeftList);
        const Snapshot before = s.All();
        PreviewSeen seen;
        WhenPlanShows(seen, [&way] {
            way();
            const auto now = std::chrono::steady_clock::now();
            RepeatUntilPreviewCloses(way, now + std::chrono::seconds(20),
                                     now + std::chrono::seconds(3));
        });

        vireo::RestoreToOtherPanel(vireo::kLeftPanel);

        EXPECT_TRUE(seen.shown);
        EXPECT_FALSE(platform::IsWindowOpen(kPreview));
        EXPECT_TRUE(s.Messages().empty());
        EXPECT_EQ(s.All(), before);
        EXPECT_TRUE(testing_support::WaitUntilActive(ids::kMainWindow));
        EXPECT_EQ(platform::FocusedControl(), ids::kLeftList);
    }
}

struct RuleCase {
    const char* name;
    int rule;                                                // the radio button clicked
    std::vector<std::pair<std::string, std::string>> after;  // live files' contents, tag added
    std::vector<std::string> absent;
    int replaced;  // live files sent away (to the bin, or set aside where the volume has none)
    const char* counts;  // "restaurés, ignorés, gardés en double"
};

TEST(RestoreRules, EachRuleOnRealFoldersLosesNoLiveFile) {
    const std::string kept = backup::RestoredName("ancien.txt", false, backup::LocalNow());
    const std::string keptNewer = backup::RestoredName("recent.txt", false, backup::LocalNow());
    const RuleCase cases[] = {
        {"ignorer",
         ids::kRestoreRuleIgnore,
         {{"nouveau.txt", "sauvegarde nouveau"},
          {"ancien.txt", "ici ancien"},
          {"recent.txt", "ici recent, modifie depuis"},
          {"dossier/dedans.txt", "sauvegarde dedans"}},
         {kept, "pas choisi.txt"},
         0,
         "2 restaurés, 3 ignorés, 0 gardé en double"},
        {"plus anciens",
         ids::kRestoreRuleOlder,
         {{"nouveau.txt", "sauvegarde nouveau"},
          {"ancien.txt", "sauvegarde ancien"},
          {"recent.txt", "ici recent, modifie depuis"},
          {"dossier/dedans.txt", "sauvegarde dedans"}},
         {kept},
         1,
         "3 restaurés, 2 ignorés, 0 gardé en double"},
        {"les deux",
         ids::kRestoreRuleKeepBoth,
         {{"ancien.txt", "ici ancien"},
          {kept, "sauvegarde ancien"},
          {"recent.txt", "ici recent, modifie depuis"},
          {keptNewer, "sauvegarde recent"},
          {"dossier/dedans.txt", "sauvegarde dedans"}},
         {},
         0,
         "2 restaurés, 1 ignoré, 2 gardés en double"},
        {"tout",
         ids::kRestoreRuleAll,
         {{"ancien.txt", "sauvegarde ancien"},
          {"recent.txt", "sauvegarde recent"},
          {"pareil.txt", "pareil"},
          {"dossier/seul.txt", "seulement ici"}},
         {kept},
         2,
         "4 restaurés, 1 ignoré, 0 gardé en double"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        const std::string tag = std::string("regle ") + c.name;
        Pairs pairs(s, tag);
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, Pairs::Chosen()));
        const Snapshot live = fileops_test::Take(s.target);
        PreviewSeen seen;
        WhenPlanShows(seen, [&] {
            Click(c.rule);
            Click(ids::kRestoreStart);
        });

        vireo::RestoreToOtherPanel(vireo::kLeftPanel);

        for (const auto& [name, content] : c.after) {
            EXPECT_EQ(s.tree.Read("cible/" + name), content + " " + tag) << name;
        }
        for (const std::string& name : c.absent) {
            EXPECT_FALSE(s.tree.Exists("cible/" + name)) << name;
        }
        EXPECT_EQ(s.tree.Read("source/recent.txt"), "sauvegarde recent " + tag);
        EXPECT_EQ(restore_ui_test::LostLiveFiles(live, s.target, kHome.TrashFile("")),
                  std::vector<std::string>{});
        // The summary counts what went where; the replaced files went to the bin, or where
        // the volume has none (Wine's shell cannot promise one), beside themselves.
        ASSERT_EQ(s.Messages().size(), 1u);
        const std::string message = s.Messages()[0];
        const std::string start =
            "Restauration terminée|Restauration terminée : " + std::string(c.counts) + ", ";
        EXPECT_EQ(message.rfind(start, 0), 0u) << message;
        const std::string recycled =
            c.replaced == 1
                ? "\r1 fichier remplacé est dans la corbeille"
                : "\r" + std::to_string(c.replaced) + " fichiers remplacés sont dans la corbeille";
        const std::string toBin = start + "0 mis de côté" + (c.replaced > 0 ? recycled : "");
        const std::string aside = start + std::to_string(c.replaced) + " mis de côté";
#ifdef _WIN32
        EXPECT_TRUE(message == toBin || message == aside) << message;
#else
        EXPECT_EQ(message, toBin);
        (void)aside;
#endif
        EXPECT_EQ(s.dialogs.Requests().back().icon, platform::MessageIcon::Information);
        // The progress window was up while the restore ran, and both windows are back to
        // normal before the summary.
        EXPECT_FALSE(s.moments.back().progressShown);
        EXPECT_TRUE(s.moments.back().mainEnabled);
        // The right panel's list re-lists its folder by itself and shows what came.
        EXPECT_TRUE(restore_ui_test::WaitUntilListShows(vireo::kRightPanel.list, "nouveau.txt"));
    }
}

TEST(RestoreRules, EnterRestoresWithTheRuleChosenFromTheKeyboard) {
    Scene s;
    Pairs pairs(s, "clavier");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, Pairs::Chosen()));
    PreviewSeen seen;
    WhenPlanShows(seen, [] {
        // Down moves through the rules from the one that has the focus.
        testing_support::PressControlKeyAsUser(testing_support::ControlKey::Down);
        testing_support::PressKeyAsUser({platform::Key::Enter});
    });

    vireo::RestoreToOtherPanel(vireo::kLeftPanel);

    EXPECT_EQ(s.tree.Read("cible/ancien.txt"), "sauvegarde ancien clavier");
    EXPECT_EQ(s.tree.Read("cible/recent.txt"), "ici recent, modifie depuis clavier");
    ASSERT_EQ(s.Messages().size(), 1u);
    EXPECT_EQ(s.Messages()[0].rfind("Restauration terminée|Restauration terminée : 3 restaurés", 0),
              0u)
        << s.Messages()[0];
}

// The check of the copies names the copy that came out wrong; the live folder never takes it.
TEST(RestoreCheck, ACopyThatDiffersOnTheDiskIsNamedAndNotPutInPlace) {
    Scene s;
    Pairs pairs(s, "verifie");
    ASSERT_TRUE(s.Select(vireo::kLeftPanel, Pairs::Chosen()));
    std::atomic<int> readBacks{0};
    // Called for each range of a copy read back: the files here are read back in one.
    vireo::SetReadBackHookForTests([&](const std::string& copy, std::int64_t from, std::int64_t) {
        if (from != 0) {
            return;
        }
        ++readBacks;
        if (restore_ui_test::ContentOf(copy) == "sauvegarde nouveau verifie") {
            EXPECT_TRUE(restore_ui_test::SpoilCopy(copy));
        }
    });
    PreviewSeen seen;
    WhenPlanShows(seen, [] {
        Click(ids::kRestoreVerify);
        Click(ids::kRestoreStart);
    });

    vireo::RestoreToOtherPanel(vireo::kLeftPanel);
    vireo::SetReadBackHookForTests({});

    EXPECT_EQ(readBacks.load(), 2) << "the two files restored, each read back";
    EXPECT_FALSE(s.tree.Exists("cible/nouveau.txt"));
    EXPECT_EQ(s.tree.Read("cible/dossier/dedans.txt"), "sauvegarde dedans verifie");
    EXPECT_EQ(s.Messages(),
              std::vector<std::string>{
                  Msg("Restauration terminée",
                      "Restauration terminée : 1 restauré, 3 ignorés, 0 gardé en double, 0 mis de "
                      "côté\r1 fichier vérifié sur le disque\r1 échec :\rnouveau.txt : la copie "
                      "relue sur le disque diffère de la sauvegarde")});
    EXPECT_EQ(s.dialogs.Requests().back().icon, platform::MessageIcon::Warning);
    // The failure the summary names left its line in the log, before the summary.
    ASSERT_EQ(s.log.Lines().size(), 1u);
    EXPECT_TRUE(s.log.Lines()[0].starts_with("kv.copy: restore \"" + s.source + "nouveau.txt\""))
        << s.log.Lines()[0];
    EXPECT_EQ(s.moments.back().logLines, 1u);
}

struct RefusalCase {
    const char* name;
    std::function<void(Scene&)> arrange;
    vireo::PanelPair from;
    const char* text;
};

TEST(RestoreRefusals, WhatCannotBeRestoredIsSaidAndNothingIsDone) {
    const RefusalCase cases[] = {
        {"le panneau de droite montre les lecteurs",
         [](Scene& s) { s.Show(vireo::kRightPanel, ""); }, vireo::kLeftPanel,
         "Le panneau de droite montre la liste des lecteurs : ouvrez-y le dossier où restaurer."},
        {"le panneau de gauche montre les lecteurs",
         [](Scene& s) { s.Show(vireo::kLeftPanel, ""); }, vireo::kLeftPanel,
         "Le panneau de gauche montre la liste des lecteurs : ouvrez-y le dossier de la "
         "sauvegarde et choisissez ce qu'il faut restaurer."},
        {"rien de choisi", [](Scene& s) { s.Select(vireo::kLeftPanel, {".."}); }, vireo::kLeftPanel,
         "Aucun élément n'est choisi dans le panneau de gauche : choisissez les fichiers et "
         "dossiers à restaurer."},
        {"dans lui-même",
         [](Scene& s) { s.Show(vireo::kRightPanel, s.tree.Path("source/dossier/")); },
         vireo::kLeftPanel,
         "Le dossier du panneau de droite se trouve dans « dossier » : un dossier ne peut être "
         "restauré dans lui-même."},
        {"depuis le panneau de droite", [](Scene&) {}, vireo::kRightPanel,
         "La restauration copie ce qui est choisi dans le panneau de gauche (la sauvegarde) vers "
         "le dossier du panneau de droite : choisissez dans le panneau de gauche ce qu'il faut "
         "restaurer."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        MakeAt(s, "source/dossier/dedans.txt", "dedans", 0);
        MakeAt(s, "source/a.txt", "a", 0);
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"dossier", "a.txt"}));
        c.arrange(s);
        const Snapshot before = s.All();

        vireo::RestoreToOtherPanel(c.from);

        EXPECT_EQ(s.Messages(), std::vector<std::string>{Msg(kTitle, c.text)});
        EXPECT_FALSE(platform::IsWindowOpen(kPreview));
        EXPECT_TRUE(platform::IsWindowEnabled(ids::kMainWindow));
        EXPECT_EQ(s.All(), before);
    }
}

// ---- Keys and menu items -------------------------------------------------------------------

TEST(RestoreEntries, PopupItemsActOnTheirPanelAndKeysOnThePanelTheUserIsIn) {
    struct Case {
        int command;
        void (*procedure)(vireo::PanelPair);
        std::optional<vireo::PanelPair> panel;  // none: the active panel
    };
    const Case cases[] = {
        {ids::kCmdLeftRestore, vireo::RestoreToOtherPanel, vireo::kLeftPanel},
        {ids::kCmdLeftCopyVerify, vireo::CopyAndVerify, vireo::kLeftPanel},
        {ids::kCmdRightCopyVerify, vireo::CopyAndVerify, vireo::kRightPanel},
        {ids::kCmdRestoreKey, vireo::RestoreToOtherPanel, std::nullopt},
        {ids::kCmdCopyVerifyKey, vireo::CopyAndVerify, std::nullopt},
    };
    for (const vireo::PanelPair active : {vireo::kLeftPanel, vireo::kRightPanel}) {
        vireo::ActivePanel = active;
        for (const Case& c : cases) {
            platform::Event event;
            event.kind = platform::EventKind::MenuEvent;
            event.source = c.command;
            const vireo::Route route = vireo::RouteOf(event);
            EXPECT_EQ(route.onPanel, c.procedure) << c.command;
            EXPECT_EQ(route.panel, c.panel.value_or(active)) << c.command;
        }
    }
    vireo::ActivePanel = vireo::kLeftPanel;
    EXPECT_EQ(vireo::KeyNameOfCommand(ids::kCmdRestoreKey), "Maj+F6");
    EXPECT_EQ(vireo::KeyNameOfCommand(ids::kCmdCopyVerifyKey), "Maj+F5");
}

// Each of the tools' popup items names its key at its right; the Parts' items stay as they are.
TEST(RestoreEntries, PopupItemsNameTheirKeys) {
    Scene s;
    vireo::EnableKeyboard();
    const std::map<std::pair<int, int>, std::string> keys = {
        {{ids::kLeftPopupMenu, ids::kCmdLeftCompare}, "Maj+F2"},
        {{ids::kLeftPopupMenu, ids::kCmdLeftVersions}, "Alt+V"},
        {{ids::kLeftPopupMenu, ids::kCmdLeftSearch}, "Ctrl+F"},
        {{ids::kRightPopupMenu, ids::kCmdRightCompare}, "Maj+F2"},
        {{ids::kRightPopupMenu, ids::kCmdRightVersions}, "Alt+V"},
        {{ids::kRightPopupMenu, ids::kCmdRightSearch}, "Ctrl+F"},
        {{ids::kLeftPopupMenu, ids::kCmdLeftRestore}, "Maj+F6"},
        {{ids::kLeftPopupMenu, ids::kCmdLeftCopyVerify}, "Maj+F5"},
        {{ids::kRightPopupMenu, ids::kCmdRightCopyVerify}, "Maj+F5"},
    };
    for (const int menu : {ids::kLeftPopupMenu, ids::kRightPopupMenu}) {
        for (int index = 0; index < platform::MenuEntryCount(menu); ++index) {
            const int item = platform::MenuEntryItem(menu, index);
            const auto key = keys.find({menu, item});
            EXPECT_EQ(platform::MenuEntryKeyName(menu, index), key == keys.end() ? "" : key->second)
                << item;
        }
    }
    EXPECT_EQ(platform::MenuEntryText(ids::kLeftPopupMenu, 11),
              "Restaurer vers l'autre panneau...");
}

// Shift+F6 pressed in the left list and the left popup's item, each handled as the main loop
// handles it, open the preview of what the left list has selected.
TEST(RestoreEntries, TheKeyAndThePopupItemOpenThePreview) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Maj+F6" : "menu");
        Scene s;
        Pairs pairs(s, "entree");
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"nouveau.txt"}));
        platform::ActivateWindowById(ids::kMainWindow);
        ASSERT_TRUE(testing_support::WaitUntilActive(ids::kMainWindow));
        vireo::EnableKeyboard();
        platform::FocusControl(ids::kLeftList);
        platform::DiscardPendingEvents();
        if (byKey) {
            testing_support::PressKeyAsUser({platform::Key::F6, platform::kShift});
        } else {
            platform::Event choice;
            choice.kind = platform::EventKind::MenuEvent;
            choice.window = ids::kMainWindow;
            choice.source = ids::kCmdLeftRestore;
            platform::PostEvent(choice);
        }
        PreviewSeen seen;
        WhenPlanShows(seen, [] { Click(ids::kRestoreCancel); });
        while (!seen.shown && platform::WaitForEventFor(2000) != platform::EventKind::None) {
            vireo::DispatchEvent();
        }
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.counts,
                  "1 nouveau, 0 identique (ignoré), 0 plus ancien ici, 0 plus récent ici ⚠");
        EXPECT_FALSE(s.tree.Exists("cible/nouveau.txt"));
    }
}

}  // namespace
