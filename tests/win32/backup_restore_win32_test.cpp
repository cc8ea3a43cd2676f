// The restore and the verified copies on Windows' file services: a name that differs only by
// case pairs and is replaced, the replaced live file goes to the recycle bin without a question
// (or is set aside where the volume has none), a file held open by another program is left as
// it is, and a verified copy is read back unbuffered. No live file is lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backup/restore_plan.h"
#include "backup/restore_run.h"
#include "backup/restore_texts.h"
#include "backup/verify_copy.h"
#include "platform/content_hash.h"
#include "platform/files/content_hasher.h"
#include "platform/restore_files.h"
#include "win32/support/win_tree.h"

namespace {

using backup::RestoreRule;
using win_test::WinTree;

constexpr backup::LocalMoment kWhen{2024, 5, 3, 14, 7};

// Sets the file's last write to `hours` from a fixed moment.
void SetHours(const std::string& path, int hours) {
    const HANDLE file = CreateFileW(win_test::ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ULARGE_INTEGER value;
    value.QuadPart = 133'000'000'000'000'000ULL + ULONGLONG(hours) * 36'000'000'000ULL;
    FILETIME time{value.LowPart, value.HighPart};
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

std::string MakeAt(WinTree& tree, const std::string& relative, const std::string& content,
                   int hours) {
    const std::string path = tree.MakeFile(relative, content);
    SetHours(path, hours);
    return path;
}

// Where the bin keeps what it took (the runner names the folder), "" when unknown.
std::string BinFolder() {
    const char* bin = std::getenv("KV_TEST_TRASH_FILES");
    return bin != nullptr ? bin : "";
}

// True when the bin holds a file of exactly these bytes.
bool InBin(const std::string& content) {
    const std::string bin = BinFolder();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(win_test::ToWide(bin + "*").c_str(), &found);
    if (bin.empty() || search == INVALID_HANDLE_VALUE) {
        return false;
    }
    const platform::ContentHash wanted = platform::HashBytes(content.data(), content.size());
    bool seen = false;
    do {
        const auto hash = platform::HashFileContent(bin + win_test::ToUtf8(found.cFileName));
        seen = hash && *hash == wanted;
    } while (!seen && FindNextFileW(search, &found));
    FindClose(search);
    return seen;
}

TEST(RestoreWin32, PairsANameThatDiffersOnlyByCaseAndReplacesIt) {
    WinTree tree;
    const std::string backupFolder = tree.MakeDir("sauvegarde");
    const std::string live = tree.MakeDir("ici");
    MakeAt(tree, "sauvegarde/Photo.JPG", "sauvegarde de la photo", 10);
    MakeAt(tree, "ici/photo.jpg", "ici, la photo plus ancienne", 0);

    const backup::RestorePlan plan = backup::PlanRestore(backupFolder, {"Photo.JPG"}, live);
    ASSERT_EQ(plan.entries.size(), 1u);
    EXPECT_EQ(plan.entries[0].state, backup::LiveState::Older);
    EXPECT_EQ(plan.entries[0].live.name, "photo.jpg");
    EXPECT_EQ(backup::PreviewText(plan.counts),
              "0 nouveau, 0 identique (ignoré), 1 plus ancien ici, 0 plus récent ici ⚠");

    backup::RestoreOptions options;
    options.rule = RestoreRule::ReplaceOlder;
    options.when = kWhen;
    const backup::RestoreSummary summary = backup::RunRestore(plan, options, nullptr);
    ASSERT_TRUE(summary.failures.empty()) << backup::SummaryText(summary);
    EXPECT_EQ(summary.restored, 1);
    EXPECT_EQ(tree.Read("ici/Photo.JPG"), "sauvegarde de la photo");
    // One file of that name, under the backup's spelling.
    platform::EntryFacts facts;
    ASSERT_EQ(platform::ItemFacts(tree.Path("ici/photo.jpg"), facts), 0);
    EXPECT_EQ(facts.name, "Photo.JPG");
    // The live one is in the bin, or beside itself where Wine's volume offers none.
    if (summary.recycled == 1) {
        EXPECT_TRUE(InBin("ici, la photo plus ancienne"));
    } else {
        EXPECT_EQ(summary.setAside, 1);
        EXPECT_EQ(tree.Read("ici/photo (avant restauration 2024-05-03 14h07).jpg"),
                  "ici, la photo plus ancienne");
    }
}

TEST(RestoreWin32, LeavesAFileHeldByAnotherProgramAsItIs) {
    WinTree tree;
    const std::string backupFolder = tree.MakeDir("sauvegarde");
    const std::string live = tree.MakeDir("ici");
    MakeAt(tree, "sauvegarde/ouvert.docx", "sauvegarde", 10);
    const std::string held = MakeAt(tree, "ici/ouvert.docx", "ici, ouvert ailleurs", 0);
    // Opened as a word processor does: others may read it, nobody may rename or delete it.
    const HANDLE holder = CreateFileW(win_test::ToWide(held).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    backup::RestoreOptions options;
    options.rule = RestoreRule::ReplaceAll;
    options.when = kWhen;
    const backup::RestoreSummary summary = backup::RunRestore(
        backup::PlanRestore(backupFolder, {"ouvert.docx"}, live), options, nullptr);
    CloseHandle(holder);

    EXPECT_EQ(tree.Read("ici/ouvert.docx"), "ici, ouvert ailleurs");
    ASSERT_EQ(summary.failures.size(), 1u);
    EXPECT_EQ(summary.restored, 0);
    EXPECT_FALSE(tree.Exists("ici/ouvert (avant restauration 2024-05-03 14h07).docx"));
}

TEST(RestoreWin32, KeepsBothWithTheRestoredName) {
    WinTree tree;
    const std::string backupFolder = tree.MakeDir("sauvegarde");
    const std::string live = tree.MakeDir("ici");
    MakeAt(tree, "sauvegarde/budget.xlsx", "sauvegarde", 0);
    MakeAt(tree, "ici/budget.xlsx", "ici, plus récent", 10);

    backup::RestoreOptions options;
    options.rule = RestoreRule::KeepBoth;
    options.when = kWhen;
    const backup::RestoreSummary summary = backup::RunRestore(
        backup::PlanRestore(backupFolder, {"budget.xlsx"}, live), options, nullptr);

    EXPECT_EQ(summary.keptBoth, 1);
    EXPECT_EQ(tree.Read("ici/budget.xlsx"), "ici, plus récent");
    EXPECT_EQ(tree.Read("ici/budget (restauré 2024-05-03).xlsx"), "sauvegarde");
}

TEST(VerifiedCopyWin32, CopiesAFolderAndReadsEachFileBackUnbuffered) {
    WinTree tree;
    std::string big(700'001, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7919 % 251);
    }
    tree.MakeFile("source/gros.bin", big);
    tree.MakeFile("source/sous/petit.txt", "petit");
    tree.MakeFile("cible/gros.bin", "ancien, remplacé");
    int readBacks = 0;
    backup::VerifyOptions options;
    options.beforeReadBack = [&](const std::string&) { ++readBacks; };

    const backup::VerifySummary summary =
        backup::RunVerifiedCopy({{tree.Path("source"), tree.Path("cible")}}, options, nullptr);

    EXPECT_TRUE(summary.failures.empty()) << backup::VerifySummaryText(summary);
    EXPECT_EQ(summary.verified, 2);
    EXPECT_EQ(readBacks, 2);
    EXPECT_EQ(tree.Read("cible/gros.bin"), big);
    EXPECT_EQ(tree.Read("cible/sous/petit.txt"), "petit");
    EXPECT_EQ(backup::VerifySummaryText(summary),
              "Copie vérifiée terminée : 2 fichiers copiés et vérifiés");
}

}  // namespace
