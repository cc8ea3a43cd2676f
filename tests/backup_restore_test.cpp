// The restore on real folders: its preview, and for each rule what every case of the live
// folder becomes (missing, identical, older, newer, of another size, read-only, in use, a
// folder where the backup has a file and the reverse), with no live file ever lost: each is
// afterwards in place, in the trash (as trash-list reads it) or under its set-aside name.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "backup/restore_plan.h"
#include "backup/restore_run.h"
#include "backup/restore_texts.h"
#include "backup_restore_fixture.h"
#include "platform/files/posix/fault_injection.h"
#include "support/private_home.h"
#include "support/temp_tree.h"

namespace {

using backup::RestoreOutcome;
using backup::RestoreRule;
using restore_test::kBaseTime;
using restore_test::ReadFile;
using restore_test::WriteFile;
using testing_support::TempTree;

const testing_support::PrivateHome kHome("restore");

// Fixed moment passed as options.when, so the names a restore makes can be written out in full:
// "(restauré 2024-05-03)" for a kept copy, "(avant restauration 2024-05-03 14h07)" for a file set
// aside.
constexpr backup::LocalMoment kWhen{2024, 5, 3, 14, 7};

// Gathers the output of trash-list through a pipe until fread gives nothing more. If the pipe
// can't be opened or the command is absent, the result is empty, so a test that expects a trashed
// file then fails instead of being skipped.
std::string TrashList() {
    FILE* client = popen("trash-list 2>/dev/null", "r");
    std::string listing;
    char buffer[4096];
    while (client != nullptr) {
        const std::size_t got = fread(buffer, 1, sizeof buffer, client);
        if (got == 0) {
            break;
        }
        listing.append(buffer, got);
    }
    if (client != nullptr) {
        pclose(client);
    }
    return listing;
}

// The space before and the newline after tie the match to the end of a line: a listed
// ".../fichier-ici/dedans.txt" doesn't pass for ".../fichier-ici".
bool Listed(const std::string& listing, const std::string& original) {
    return listing.find(" " + original + "\n") != std::string::npos;
}

// One backup and one live folder holding every case of the matrix.
struct Scene {
    // Must stay the first member: members are initialised in declaration order, and the two
    // folders below are made by calling it.
    TempTree tree;
    std::string backup = tree.CreateDir("sauvegarde");
    std::string live = tree.CreateDir("ici");

    Scene() {
        // Writes one name on both sides. The backup's content is "sauvegarde de " and the name,
        // which is how the matrix test tells restored bytes from live ones.
        const auto both = [&](const std::string& name, std::int64_t backupTime,
                              std::int64_t liveTime, const std::string& liveContent) {
            WriteFile(backup + name, "sauvegarde de " + name, backupTime);
            WriteFile(live + name, liveContent, liveTime);
        };
        WriteFile(backup + "nouveau.txt", "sauvegarde de nouveau.txt", kBaseTime);
        both("pareil.txt", kBaseTime, kBaseTime, "sauvegarde de pareil.txt");
        both("ancien.txt", kBaseTime, kBaseTime - 86400, "ici, ancien");
        both("recent.txt", kBaseTime, kBaseTime + 86400, "ici, récent");
        // Equal times but another size: the plan counts it as newer here, so ReplaceOlder leaves
        // it alone.
        both("taille.txt", kBaseTime, kBaseTime, "ici, de même date mais d'une autre taille");
        both("lecture-seule.txt", kBaseTime, kBaseTime - 60, "ici, en lecture seule");
        chmod((live + "lecture-seule.txt").c_str(), 0444);
        // Just an ordinary older file at this point; the matrix tests make it busy with a Remove
        // fault that answers EBUSY.
        both("occupe.txt", kBaseTime, kBaseTime - 60, "ici, en cours d'utilisation");
        WriteFile(backup + "dossier-ici", "sauvegarde de dossier-ici", kBaseTime);
        WriteFile(live + "dossier-ici/dedans.txt", "ici, dans le dossier", kBaseTime);
        WriteFile(backup + "fichier-ici/dedans.txt", "sauvegarde de fichier-ici/dedans.txt",
                  kBaseTime);
        WriteFile(live + "fichier-ici", "ici, un fichier", kBaseTime);
        // The folder sous is on both sides, with a.txt missing here and b.txt older, so one chosen
        // folder gives two different cases.
        WriteFile(backup + "sous/a.txt", "sauvegarde de sous/a.txt", kBaseTime);
        both("sous/b.txt", kBaseTime, kBaseTime - 60, "ici, sous/b.txt");
    }

    // Top-level names only: choosing sous brings in sous/a.txt and sous/b.txt, so these 10 items
    // give the 11 rows of kMatrix.
    std::vector<std::string> Items() const {
        return {"nouveau.txt",       "pareil.txt", "ancien.txt",  "recent.txt",  "taille.txt",
                "lecture-seule.txt", "occupe.txt", "dossier-ici", "fichier-ici", "sous"};
    }
};

// The five counts add up to 11, one for each row of kMatrix: the folder sous isn't counted, and
// fichier-ici is one conflict, without its dedans.txt being added to the fresh files.
TEST(RestorePreview, CountsEachCaseAndListsTheNewerLiveFiles) {
    Scene scene;
    const backup::RestorePlan plan = backup::PlanRestore(scene.backup, scene.Items(), scene.live);
    EXPECT_TRUE(plan.unreadable.empty());
    EXPECT_EQ(plan.counts.fresh, 2);      // nouveau.txt, sous/a.txt
    EXPECT_EQ(plan.counts.identical, 1);  // pareil.txt
    EXPECT_EQ(plan.counts.older, 4);      // ancien, lecture-seule, occupe, sous/b
    EXPECT_EQ(plan.counts.newer, 2);      // recent, taille
    EXPECT_EQ(plan.counts.otherKind, 2);  // dossier-ici, fichier-ici
    std::vector<std::string> newer;
    for (const std::size_t entry : plan.newerLive) {
        newer.push_back(backup::LiveRelative(plan, entry));
    }
    EXPECT_EQ(newer, (std::vector<std::string>{"recent.txt", "taille.txt"}));
    EXPECT_EQ(backup::PreviewText(plan.counts),
              "2 nouveaux, 1 identique (ignoré), 4 plus anciens ici, 2 plus récents ici ⚠, "
              "2 de nature différente ⚠");
}

TEST(RestorePreview, TextAgreesInNumberAsTheIssueWritesIt) {
    // The counts are given as fresh, identical, older, newer and other kind. A 0 in the last
    // leaves its part out of the text, while 0 identical files are still written, in the singular
    // as French wants.
    EXPECT_EQ(backup::PreviewText({3, 2, 5, 4, 0}),
              "3 nouveaux, 2 identiques (ignorés), 5 plus anciens ici, 4 plus récents ici ⚠");
    EXPECT_EQ(backup::PreviewText({1, 0, 1, 1, 0}),
              "1 nouveau, 0 identique (ignoré), 1 plus ancien ici, 1 plus récent ici ⚠");
}

TEST(RestorePreview, ADeepItemBringsOnlyItsFoldersOnTheWay) {
    Scene scene;
    WriteFile(scene.backup + "sous/c.txt", "sauvegarde de sous/c.txt", kBaseTime);
    const backup::RestorePlan plan = backup::PlanRestore(scene.backup, {"sous/c.txt"}, scene.live);
    // Entry 0 is the folder sous and entry 1 the file; a.txt and b.txt beside it stay out of the
    // plan. A mismatch has to stop the test, since both entries are read by index next.
    ASSERT_EQ(plan.entries.size(), 2u);
    EXPECT_TRUE(plan.entries[0].IsFolder());
    EXPECT_EQ(plan.entries[0].state, backup::LiveState::Identical);
    EXPECT_EQ(backup::BackupRelative(plan, 1), "sous/c.txt");
    EXPECT_EQ(plan.counts.fresh, 1);
}

// What a name holds after the restore.
enum class At { Backup, Live, LiveFolder, BackupFolder };

// One row of the matrix: a path relative to the live folder and what it holds after each rule. The
// At columns stand in the order IgnoreExisting, ReplaceOlder, KeepBoth, ReplaceAll, and For picks
// one.
struct Expected {
    const char* name;
    At ignore, older, both, all;
    bool keptBesideWithBoth;  // "<name> (restauré 2024-05-03)" beside it with KeepBoth
};

// pareil.txt reads Backup throughout because both sides hold the same bytes, not because it is
// replaced. occupe.txt stays Live even with ReplaceAll, as its removal is made to fail. The two
// conflicts of kind give way to ReplaceAll only.
const Expected kMatrix[] = {
    {"nouveau.txt", At::Backup, At::Backup, At::Backup, At::Backup, false},
    {"pareil.txt", At::Backup, At::Backup, At::Backup, At::Backup, false},
    {"ancien.txt", At::Live, At::Backup, At::Live, At::Backup, true},
    {"recent.txt", At::Live, At::Live, At::Live, At::Backup, true},
    {"taille.txt", At::Live, At::Live, At::Live, At::Backup, true},
    {"lecture-seule.txt", At::Live, At::Backup, At::Live, At::Backup, true},
    {"occupe.txt", At::Live, At::Live, At::Live, At::Live, true},
    {"dossier-ici", At::LiveFolder, At::LiveFolder, At::LiveFolder, At::Backup, true},
    {"fichier-ici", At::Live, At::Live, At::Live, At::BackupFolder, true},
    {"sous/a.txt", At::Backup, At::Backup, At::Backup, At::Backup, false},
    {"sous/b.txt", At::Live, At::Backup, At::Live, At::Backup, true},
};

// Has no default case, so that a compiler can warn when a rule is added without a column; the last
// return is for a value outside the enumeration.
At For(const Expected& row, RestoreRule rule) {
    switch (rule) {
        case RestoreRule::IgnoreExisting:
            return row.ignore;
        case RestoreRule::ReplaceOlder:
            return row.older;
        case RestoreRule::KeepBoth:
            return row.both;
        case RestoreRule::ReplaceAll:
            return row.all;
    }
    return At::Live;
}

// Works out the expected name of a kept copy: the mark goes before the last extension, so
// sous/b.txt gives "sous/b (restauré 2024-05-03).txt", and at the end where there is no dot, as in
// fichier-ici, or the last dot belongs to a folder's name.
std::string RestoredBeside(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos ||
        (name.find('/') != std::string::npos && dot < name.rfind('/'))) {
        return name + " (restauré 2024-05-03)";
    }
    return name.substr(0, dot) + " (restauré 2024-05-03)" + name.substr(dot);
}

class RestoreMatrix : public ::testing::TestWithParam<RestoreRule> {
protected:
    // IgnoreExisting and KeepBoth have no need to remove occupe.txt, so the fault set for it may
    // still be waiting when the test ends; left there, it could reach a later test.
    void TearDown() override { platform::fault_injection::ClearFaults(); }
};

// Runs one rule over the whole scene, then checks the report order, the disk and the trash in
// turn. The contents, the record and the fault have to be set up before RunRestore changes the
// live folder.
TEST_P(RestoreMatrix, EachCaseEndsAsTheRuleSaysAndNoLiveFileIsLost) {
    const RestoreRule rule = GetParam();
    Scene scene;
    const std::map<std::string, std::string> before = [&] {
        std::map<std::string, std::string> contents;
        for (const Expected& row : kMatrix) {
            contents[row.name] = ReadFile(scene.live + row.name);
        }
        return contents;
    }();
    const restore_test::LiveRecord record = restore_test::LiveRecord::Take(scene.live);
    // Makes the next removal of this one path fail with EBUSY, as if the file were in use.
    platform::fault_injection::FailNext(platform::fault_injection::Fault::Remove,
                                        scene.live + "occupe.txt", 1, EBUSY);

    const backup::RestorePlan plan = backup::PlanRestore(scene.backup, scene.Items(), scene.live);
    backup::RestoreOptions options;
    options.rule = rule;
    options.when = kWhen;
    std::vector<std::size_t> reported;
    const backup::RestoreSummary summary = backup::RunRestore(
        plan, options,
        [&](const backup::RestoreItemReport& item) { reported.push_back(item.entry); });

    // Every entry reported once, in the plan's order.
    ASSERT_EQ(reported.size(), plan.entries.size());
    for (std::size_t i = 0; i < reported.size(); ++i) {
        EXPECT_EQ(reported[i], i);
    }
    for (const Expected& row : kMatrix) {
        const std::string path = scene.live + row.name;
        const std::string fromBackup = "sauvegarde de " + std::string(row.name);
        switch (For(row, rule)) {
            case At::Backup:
                EXPECT_EQ(ReadFile(path), fromBackup) << row.name;
                break;
            case At::Live:
                EXPECT_EQ(ReadFile(path), before.at(row.name)) << row.name;
                break;
            case At::LiveFolder:
                EXPECT_EQ(ReadFile(path + "/dedans.txt"), "ici, dans le dossier") << row.name;
                break;
            case At::BackupFolder:
                EXPECT_EQ(ReadFile(path + "/dedans.txt"), fromBackup + "/dedans.txt") << row.name;
                break;
        }
        const std::string beside = scene.live + RestoredBeside(row.name);
        // Checked for every row and rule, so a copy left beside where none belongs fails as well.
        const bool keptBeside = rule == RestoreRule::KeepBoth && row.keptBesideWithBoth;
        EXPECT_EQ(std::filesystem::exists(beside), keptBeside) << beside;
        if (keptBeside && std::string(row.name) == "fichier-ici") {
            EXPECT_EQ(ReadFile(beside + "/dedans.txt"), fromBackup + "/dedans.txt");
        } else if (keptBeside) {
            EXPECT_EQ(ReadFile(beside), fromBackup) << beside;
        }
    }
    // The modification time comes with the restored bytes.
    struct stat st;
    ASSERT_EQ(stat((scene.live + "nouveau.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, kBaseTime);

    EXPECT_EQ(record.Lost(scene.live, kHome.TrashFile("")), std::vector<std::string>{});
    const std::string listing = TrashList();
    for (const Expected& row : kMatrix) {
        const bool replaced = For(row, rule) == At::Backup || For(row, rule) == At::BackupFolder;
        // Nothing goes to the trash where no live file stood (nouveau.txt, sous/a.txt) or where it
        // was identical (pareil.txt), although their rows read Backup. With ReplaceAll, ancien.txt
        // has to be listed and occupe.txt must not be.
        const bool hadLive = before.at(row.name) != "" && std::string(row.name) != "nouveau.txt" &&
                             std::string(row.name) != "sous/a.txt" &&
                             std::string(row.name) != "pareil.txt";
        const bool wasFolder = std::string(row.name) == "dossier-ici";
        EXPECT_EQ(Listed(listing, scene.live + row.name), replaced && (hadLive || wasFolder))
            << row.name << "\n"
            << listing;
    }
    EXPECT_EQ(summary.setAside, 0);
    EXPECT_EQ(summary.flushError, 0);
}

TEST_P(RestoreMatrix, SummaryCountsWhatWasDone) {
    const RestoreRule rule = GetParam();
    Scene scene;
    platform::fault_injection::FailNext(platform::fault_injection::Fault::Remove,
                                        scene.live + "occupe.txt", 1, EBUSY);
    const backup::RestorePlan plan = backup::PlanRestore(scene.backup, scene.Items(), scene.live);
    backup::RestoreOptions options;
    options.rule = rule;
    options.when = kWhen;
    const backup::RestoreSummary summary = backup::RunRestore(plan, options, nullptr);

    struct Counts {
        std::int64_t restored, skipped, keptBoth, recycled, failures;
    };
    // 11 files or conflicts: nouveau, pareil, ancien, recent, taille, lecture-seule, occupe,
    // dossier-ici, fichier-ici, sous/a, sous/b.
    const Counts expected = [&]() -> Counts {
        switch (rule) {
            case RestoreRule::IgnoreExisting:
                // nouveau.txt and sous/a.txt are restored; the other 9 of the 11 exist here in
                // some form and are skipped.
                return {2, 9, 0, 0, 0};
            case RestoreRule::ReplaceOlder:
                // Restored: the two missing files plus ancien, lecture-seule and sous/b, whose
                // live files are the 3 recycled. Skipped: pareil, recent, taille and the two
                // conflicts of kind. With the failure, 5 + 5 + 1 = 11.
                return {5, 5, 0, 3, 1};  // occupe.txt fails
            case RestoreRule::KeepBoth:
                // Only pareil is skipped, and occupe.txt is no failure because its live file stays
                // where it is. The sum is 12, not 11, since fichier-ici counts as kept beside and
                // its file as restored.
                return {3, 1, 8, 0, 0};  // fichier-ici's dedans.txt counts as restored
            case RestoreRule::ReplaceAll:
                // All but pareil and occupe are restored, 9 of 11. Of these, nouveau and sous/a
                // had no live file, which leaves 7 for the trash.
                return {9, 1, 0, 7, 1};
        }
        return {};
    }();
    EXPECT_EQ(summary.restored, expected.restored);
    EXPECT_EQ(summary.skipped, expected.skipped);
    EXPECT_EQ(summary.keptBoth, expected.keptBoth);
    EXPECT_EQ(summary.recycled, expected.recycled);
    ASSERT_EQ(static_cast<std::int64_t>(summary.failures.size()), expected.failures);
    if (expected.failures > 0) {
        EXPECT_EQ(summary.failures[0].relative, "occupe.txt");
        EXPECT_NE(backup::SummaryText(summary).find("\roccupe.txt : en cours d'utilisation"),
                  std::string::npos)
            << backup::SummaryText(summary);
    }
    EXPECT_EQ(backup::SummaryText(summary).rfind("Restauration terminée : ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryRule, RestoreMatrix,
                         ::testing::Values(RestoreRule::IgnoreExisting, RestoreRule::ReplaceOlder,
                                           RestoreRule::KeepBoth, RestoreRule::ReplaceAll));

// A memory file system has no trash: the live files a restore replaces are renamed beside
// themselves instead, and are there afterwards under that name.
TEST(RestoreWithoutTrash, SetsTheReplacedFilesAsideBesideThemselves) {
    TempTree memory("/dev/shm");
    if (!memory.Valid()) {
        GTEST_SKIP() << "no /dev/shm here";
    }
    const std::string backupFolder = memory.CreateDir("sauvegarde");
    const std::string live = memory.CreateDir("ici");
    WriteFile(backupFolder + "photo.jpg", "sauvegarde", kBaseTime);
    WriteFile(live + "photo.jpg", "ici, plus ancien", kBaseTime - 3600);
    WriteFile(backupFolder + "notes", "sauvegarde des notes", kBaseTime);
    WriteFile(live + "notes", "ici, des notes plus anciennes", kBaseTime - 3600);
    // An earlier restore of the same minute set one aside already.
    WriteFile(live + "notes (avant restauration 2024-05-03 14h07)", "plus tôt", kBaseTime);
    // Taken once the earlier set-aside file exists, so that one has to survive as well.
    const restore_test::LiveRecord record = restore_test::LiveRecord::Take(live);

    backup::RestoreOptions options;
    options.rule = RestoreRule::ReplaceOlder;
    options.when = kWhen;
    const backup::RestoreSummary summary = backup::RunRestore(
        backup::PlanRestore(backupFolder, {"photo.jpg", "notes"}, live), options, nullptr);

    EXPECT_EQ(summary.restored, 2);
    EXPECT_EQ(summary.setAside, 2);
    EXPECT_EQ(summary.recycled, 0);
    EXPECT_TRUE(summary.failures.empty());
    EXPECT_EQ(ReadFile(live + "photo.jpg"), "sauvegarde");
    EXPECT_EQ(ReadFile(live + "photo (avant restauration 2024-05-03 14h07).jpg"),
              "ici, plus ancien");
    // The plain set-aside name is taken, so this file gets " (2)" at the end instead of replacing
    // the earlier one.
    EXPECT_EQ(ReadFile(live + "notes (avant restauration 2024-05-03 14h07) (2)"),
              "ici, des notes plus anciennes");
    EXPECT_EQ(record.Lost(live, kHome.TrashFile("")), std::vector<std::string>{});
    EXPECT_EQ(backup::SummaryText(summary),
              "Restauration terminée : 2 restaurés, 0 ignoré, 0 gardé en double, 2 mis de côté");
}

// A live file changed between the preview and the restore is left as it is.
TEST(RestoreRace, ALiveFileChangedSinceThePreviewIsNotReplaced) {
    TempTree tree;
    const std::string backupFolder = tree.CreateDir("sauvegarde");
    const std::string live = tree.CreateDir("ici");
    WriteFile(backupFolder + "lettre.odt", "sauvegarde", kBaseTime);
    WriteFile(live + "lettre.odt", "ici, ancien", kBaseTime - 3600);
    const backup::RestorePlan plan = backup::PlanRestore(backupFolder, {"lettre.odt"}, live);
    // The plan still holds the file as older, which ReplaceOlder would replace; this write changes
    // both its size and its time after the plan was made.
    WriteFile(live + "lettre.odt", "ici, écrit juste après l'aperçu", kBaseTime + 3600);

    backup::RestoreOptions options;
    options.rule = RestoreRule::ReplaceOlder;
    const backup::RestoreSummary summary = backup::RunRestore(plan, options, nullptr);

    EXPECT_EQ(ReadFile(live + "lettre.odt"), "ici, écrit juste après l'aperçu");
    ASSERT_EQ(summary.failures.size(), 1u);
    EXPECT_EQ(backup::FailureReason(summary.failures[0]),
              "modifié ici depuis l'aperçu, laissé tel quel");
}

// A retry takes only the failed items, planned afresh.
TEST(RestoreRetry, TakesOnlyTheFailedItems) {
    Scene scene;
    // The failure lies inside a chosen folder, so the retry has to name the file itself and not
    // sous as a whole.
    platform::fault_injection::FailNext(platform::fault_injection::Fault::Remove,
                                        scene.live + "sous/b.txt", 1, EBUSY);
    backup::RestoreOptions options;
    options.rule = RestoreRule::ReplaceOlder;
    options.when = kWhen;
    const backup::RestoreSummary first = backup::RunRestore(
        backup::PlanRestore(scene.backup, scene.Items(), scene.live), options, nullptr);
    ASSERT_EQ(first.Retry(), std::vector<std::string>{"sous/b.txt"});

    const backup::RestorePlan again = backup::PlanRestore(scene.backup, first.Retry(), scene.live);
    EXPECT_EQ(again.counts.older, 1);
    // The folder sous is on the way to the file but adds to none of the counts, not even to
    // identical.
    EXPECT_EQ(again.counts.fresh + again.counts.identical + again.counts.newer, 0);
    // The fault was set for one removal and the first run used it up, so this one goes through.
    const backup::RestoreSummary second = backup::RunRestore(again, options, nullptr);
    EXPECT_EQ(second.restored, 1);
    EXPECT_TRUE(second.failures.empty());
    EXPECT_EQ(ReadFile(scene.live + "sous/b.txt"), "sauvegarde de sous/b.txt");
    platform::fault_injection::ClearFaults();
}

}  // namespace
