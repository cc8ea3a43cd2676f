// A restore killed at random points, hundreds of times, and a restore onto a full disk: after
// each, every live file's bytes are in place, in the trash or under a set-aside name, and no
// name shows part of a restored file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "backup/restore_plan.h"
#include "backup/restore_run.h"
#include "backup/restore_texts.h"
#include "backup_restore_fixture.h"
#include "support/private_home.h"
#include "support/temp_tree.h"

namespace {

using restore_test::kBaseTime;
using restore_test::ReadFile;
using restore_test::WriteFile;
using testing_support::TempTree;
namespace fs = std::filesystem;

// The runs measured in this process trash into a home of its own; each driver gets another.
const testing_support::PrivateHome kHome("restore-kill");

constexpr int kFiles = 24;

std::string Driver() {
    const char* binary = std::getenv("KV_BINARY_DIR");
    return std::string(binary != nullptr ? binary : ".") + "/backup_restore_kill_driver";
}

// Runs the driver with its own trash (XDG_DATA_HOME) and waits for it; how it ended.
int RunDriver(const std::vector<std::string>& arguments, const std::string& dataHome) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("HOME", dataHome.c_str(), 1);
        std::vector<char*> argv;
        const std::string driver = Driver();
        argv.push_back(const_cast<char*>(driver.c_str()));
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Files of every state, some large enough that a kill often lands inside a copy.
struct Round {
    std::string backup, live, dataHome;
    std::vector<std::string> names;

    Round(const std::string& root, unsigned seed)
        : backup(root + "sauvegarde/"), live(root + "ici/"), dataHome(root + "donnees") {
        std::mt19937 random(seed);
        for (int i = 0; i < kFiles; ++i) {
            const std::string name =
                (i % 4 == 0 ? "sous/" : "") + std::string("f") + std::to_string(i) + ".bin";
            names.push_back(name);
            const std::size_t size = i % 5 == 0 ? 300'000 + random() % 200'000 : random() % 4000;
            std::string content(size, '\0');
            for (char& c : content) {
                c = static_cast<char>(random());
            }
            WriteFile(backup + name, "B" + name + content, kBaseTime);
            switch (i % 3) {
                case 0:
                    break;  // missing here
                case 1:
                    WriteFile(live + name, "L" + name + content.substr(0, size / 2),
                              kBaseTime - 3600);
                    break;
                case 2:
                    WriteFile(live + name, "L" + name + content.substr(0, size / 3),
                              kBaseTime + 3600);
                    break;
            }
        }
        fs::create_directories(dataHome);
    }

    // No name shows part of a restored file: each holds the live bytes, the backup's whole, or
    // is gone (to the trash or aside, the restored copy not yet in place).
    std::vector<std::string> Torn(const std::map<std::string, std::string>& liveBefore) const {
        std::vector<std::string> torn;
        for (const std::string& name : names) {
            const std::string now = ReadFile(live + name);
            const auto was = liveBefore.find(name);
            const bool asBefore = was != liveBefore.end() && now == was->second;
            if (!asBefore && !now.empty() && now != ReadFile(backup + name)) {
                torn.push_back(name);
            }
        }
        return torn;
    }

    std::map<std::string, std::string> LiveContents() const {
        std::map<std::string, std::string> contents;
        for (const std::string& name : names) {
            if (fs::exists(live + name)) {
                contents[name] = ReadFile(live + name);
            }
        }
        return contents;
    }

    std::string TrashFiles() const { return dataHome + "/Trash/files"; }
};

class RestoreKillLoop : public ::testing::TestWithParam<const char*> {};

TEST_P(RestoreKillLoop, EveryKilledRunLosesNoLiveFile) {
    TempTree tree(GetParam());
    if (!tree.Valid()) {
        GTEST_SKIP() << GetParam() << " is not here";
    }
    // How long the restore itself takes (the driver's timer starts just before it), so that
    // the kills fall all over it: the shortest of a few runs.
    long whole = 0;
    for (int i = 0; i < 3; ++i) {
        Round round(tree.CreateDir("mesure" + std::to_string(i)), 1);
        std::vector<std::string> items{"sous"};
        for (const auto& entry : fs::directory_iterator(round.backup)) {
            items.push_back(entry.path().filename().string());
        }
        backup::RestoreOptions options;
        options.rule = backup::RestoreRule::ReplaceAll;
        const auto start = std::chrono::steady_clock::now();
        backup::RunRestore(backup::PlanRestore(round.backup, items, round.live), options, nullptr);
        const long took = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::steady_clock::now() - start)
                                                .count());
        whole = i == 0 ? took : std::min(whole, took);
    }
    std::mt19937 random(20240503);
    // Rounds go on until this many runs were really killed, within a bound: on a loaded
    // machine more of the drivers reach their end before their moment comes.
    constexpr int kWantedKills = 75;
    constexpr int kMaxRounds = 400;
    int killed = 0;
    for (int i = 0; i < kMaxRounds && killed < kWantedKills; ++i) {
        Round round(tree.CreateDir("tour" + std::to_string(i)), static_cast<unsigned>(i));
        const auto liveBefore = round.LiveContents();
        const restore_test::LiveRecord record = restore_test::LiveRecord::Take(round.live);
        const std::string rule = std::to_string(1 + i % 3);  // replace older, keep both, all
        std::vector<std::string> arguments{round.backup, round.live, rule};
        if (i % 5 == 4) {
            // Inside one file's copy, chosen among all.
            arguments.push_back("0");
            arguments.push_back(round.backup + round.names[random() % round.names.size()]);
        } else {
            arguments.push_back(std::to_string(1 + random() % (whole + whole / 5 + 1)));
        }
        const int status = RunDriver(arguments, round.dataHome);
        killed += WIFSIGNALED(status);
        ASSERT_EQ(record.Lost(round.live, round.TrashFiles()), std::vector<std::string>{})
            << "round " << i;
        ASSERT_EQ(round.Torn(liveBefore), std::vector<std::string>{}) << "round " << i;
        fs::remove_all(tree.Path("tour" + std::to_string(i)));
    }
    // The kills really struck: that many runs did not get to their end.
    EXPECT_GE(killed, kWantedKills);
}

// /tmp has a trash; a memory file system has none, so replaced files are set aside there.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutTrash, RestoreKillLoop,
                         ::testing::Values("/tmp", "/dev/shm"));

// A live folder on a volume too small for the restored files: the copies fail for want of
// space, the live files stay, and the summary names each as "disque plein".
TEST(RestoreDiskFull, FailsEachFileThatDoesNotFitAndKeepsTheLiveOnes) {
    TempTree tree;
    const std::string live = tree.CreateDir("petit");
    if (mount("tmpfs", live.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "no tmpfs mount here";
    }
    const std::string backupFolder = tree.CreateDir("sauvegarde");
    std::vector<std::string> items;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "gros" + std::to_string(i) + ".bin";
        items.push_back(name);
        WriteFile(backupFolder + name, std::string(100'000, char('a' + i)), kBaseTime);
        if (i % 2 == 0) {
            WriteFile(live + name, std::string(20'000, char('A' + i)), kBaseTime - 3600);
        }
    }
    const restore_test::LiveRecord record = restore_test::LiveRecord::Take(live);

    backup::RestoreOptions options;
    options.rule = backup::RestoreRule::ReplaceAll;
    const backup::RestoreSummary summary =
        backup::RunRestore(backup::PlanRestore(backupFolder, items, live), options, nullptr);

    EXPECT_EQ(record.Lost(live, tree.Path("sans-corbeille")), std::vector<std::string>{});
    EXPECT_GE(summary.failures.size(), 3u);
    EXPECT_EQ(summary.restored + static_cast<std::int64_t>(summary.failures.size()), 6);
    for (const backup::RestoreFailure& failure : summary.failures) {
        EXPECT_EQ(backup::FailureReason(failure), "disque plein") << failure.relative;
    }
    for (const std::string& name : items) {
        const std::string now = ReadFile(live + name);
        EXPECT_TRUE(now.empty() || now == ReadFile(backupFolder + name) || now.size() == 20'000)
            << name << " holds part of a copy";
    }
    umount2(live.c_str(), MNT_DETACH);
}

}  // namespace
