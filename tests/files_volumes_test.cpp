// The volumes users keep their backups on, for real: FAT and exFAT images through their FUSE
// drivers, where two names that differ only in case stand for one entry, and hard links,
// unnamed files, RENAME_NOREPLACE and extended attributes are refused. The sources lie in the
// system's temporary folder, another volume.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>

#include "files_fault_cases.h"
#include "platform/files.h"
#include "support/test_volumes.h"

extern char** environ;

namespace {

using namespace files_test;
using testing_support::TestVolume;
using testing_support::VolumeKind;

constexpr long long kVolumeBytes = 64LL << 20;

// A local tree `local` and a folder `target` of its own on a fresh volume of the test's kind.
class OnVolume : public testing::TestWithParam<VolumeKind> {
protected:
    void SetUp() override {
        volume_ = std::make_unique<TestVolume>(GetParam(), kVolumeBytes);
        if (!volume_->Mounted()) {
            GTEST_SKIP() << volume_->WhyNot();
        }
        target_ = std::make_unique<TempTree>(volume_->Root());
        ASSERT_TRUE(target_->Valid());
    }
    void TearDown() override {
        platform::fault_injection::ClearFaults();
        target_.reset();
        volume_.reset();
    }

    TempTree local_;
    std::unique_ptr<TestVolume> volume_;
    std::unique_ptr<TempTree> target_;
};

std::string VolumeCaseName(const testing::TestParamInfo<VolumeKind>& info) {
    return testing_support::VolumeName(info.param);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The entries of `snapshot` whose paths are `path` but for case.
std::vector<std::string> SameButForCase(const Snapshot& snapshot, const std::string& path) {
    std::vector<std::string> found;
    for (const auto& entry : snapshot) {
        if (Lower(entry.first) == Lower(path)) {
            found.push_back(entry.first);
        }
    }
    return found;
}

// Two files, two folders, whose names differ only in case, and one more file.
void TwinsInSource(TempTree& local) {
    local.CreateFile("src/Rapport.txt", "Rapport, the first");
    local.CreateFile("src/rapport.txt", "rapport, the second");
    local.CreateFile("src/autre.txt", "another one");
    local.CreateFile("albums/Photos/a.jpg", "from Photos");
    local.CreateFile("albums/photos/a.jpg", "from photos");
}

struct ClashCase {
    const char* name;
    std::function<void(TempTree& target)> arrange;
    std::function<bool(TempTree& local, TempTree& target)> act;
    // What the target holds afterwards of the two twins at `twins`: none or one of them.
    const char* twins;
    bool oneKept;
};

void Nothing(TempTree&) {}

const ClashCase kClashCases[] = {
    {"FolderMovedByCopy", Nothing,
     [](TempTree& l, TempTree& t) {
         return platform::MoveTreeByCopy(l.Path("src/"), t.Path("src/"), "*.*", kBoth);
     },
     "src/rapport.txt", false},
    {"FolderMovedAcrossVolumes", Nothing,
     [](TempTree& l, TempTree& t) { return platform::MovePath(l.Path("src/"), t.Path("src/")); },
     "src/rapport.txt", false},
    {"FolderMovedByCopyIntoAnExistingFolder",
     [](TempTree& t) { t.CreateFile("src/own.txt", "the target's own"); },
     [](TempTree& l, TempTree& t) {
         return platform::MoveTreeByCopy(l.Path("src/"), t.Path("src/"), "*.*", kBoth);
     },
     "src/rapport.txt", true},
    {"TreeCopiedIntoANewFolder", Nothing,
     [](TempTree& l, TempTree& t) {
         return platform::CopyTree(l.Path("src/"), t.Path("src/"), "*.*", kBoth);
     },
     "src/rapport.txt", true},
    {"TreeCopiedIntoAnExistingFolder",
     [](TempTree& t) { t.CreateFile("src/own.txt", "the target's own"); },
     [](TempTree& l, TempTree& t) {
         return platform::CopyTree(l.Path("src/"), t.Path("src/"), "*.*", kBoth);
     },
     "src/rapport.txt", true},
    {"FoldersMovedByCopy", Nothing,
     [](TempTree& l, TempTree& t) {
         return platform::MoveTreeByCopy(l.Path("albums/"), t.Path("albums/"), "*.*", kBoth);
     },
     "albums/photos", false},
    {"FoldersCopiedIntoAnExistingFolder", [](TempTree& t) { t.CreateDir("albums"); },
     [](TempTree& l, TempTree& t) {
         return platform::CopyTree(l.Path("albums/"), t.Path("albums/"), "*.*", kBoth);
     },
     "albums/photos", true},
    {"FilesMovedOneByOne", [](TempTree& t) { t.CreateDir("one"); },
     [](TempTree& l, TempTree& t) {
         const bool first =
             platform::MovePath(l.Path("src/Rapport.txt"), t.Path("one/Rapport.txt"));
         const bool second =
             platform::MovePath(l.Path("src/rapport.txt"), t.Path("one/rapport.txt"));
         return first && second;
     },
     "one/rapport.txt", true},
};

// A name taken on the target by another item of the same operation fails that item, which
// stays at the source; a folder holding it is not moved.
TEST_P(OnVolume, NamesDifferingInCaseNeverTakeEachOthersPlace) {
    TwinsInSource(local_);
    for (const ClashCase& c : kClashCases) {
        SCOPED_TRACE(c.name);
        TempTree target(volume_->Root());
        c.arrange(target);
        Snapshot sourceBefore = Take(local_.Root());
        const Snapshot targetBefore = Take(target.Root());

        EXPECT_FALSE(c.act(local_, target));

        const Snapshot source = Take(local_.Root());
        const Snapshot after = Take(target.Root());
        const std::vector<std::string> twins = SameButForCase(after, c.twins);
        if (c.name == std::string("FilesMovedOneByOne")) {
            sourceBefore.erase("src/Rapport.txt");
            ASSERT_EQ(twins.size(), 1u);
            EXPECT_EQ(target.Read(twins[0]), "Rapport, the first");
            EXPECT_EQ(source, sourceBefore);
            local_.CreateFile("src/Rapport.txt", "Rapport, the first");
            continue;
        }
        EXPECT_EQ(source, sourceBefore);
        if (!c.oneKept) {
            EXPECT_EQ(after, targetBefore);
            continue;
        }
        // What the target kept of the twins is one of them, whole, never both made one.
        ASSERT_EQ(twins.size(), 1u);
        const bool folder = Describe(target.Path(twins[0])).starts_with("dir");
        const std::string kept = target.Read(folder ? twins[0] + "/a.jpg" : twins[0]);
        EXPECT_TRUE(folder ? kept == "from Photos" || kept == "from photos"
                           : kept == "Rapport, the first" || kept == "rapport, the second")
            << kept;
    }
}

// A folder moved onto the volume arrives whole, its source then gone, or not at all, its source
// then whole. fusefat loses what a folder holds when it renames it, so there the move fails.
TEST_P(OnVolume, FolderMovesWholeOrNotAtAll) {
    const std::function<bool(const std::string&, const std::string&)> moves[] = {
        [](const std::string& from, const std::string& to) { return platform::MovePath(from, to); },
        [](const std::string& from, const std::string& to) {
            return platform::MoveTreeByCopy(from, to, "*.*", kBoth);
        },
    };
    for (const auto& move : moves) {
        TempTree local;
        local.CreateFile("src/a.txt", "alpha");
        local.CreateFile("src/sub/b.txt", "beta");
        local.CreateDir("src/sub/empty");
        TempTree target(volume_->Root());
        const Snapshot before = Take(local.Root());

        const bool moved = move(local.Path("src/"), target.Path("src/"));

        if (GetParam() == VolumeKind::ExFat) {
            EXPECT_TRUE(moved);
        }
        const Snapshot arrived = Take(target.Root());
        if (moved) {
            EXPECT_FALSE(local.Exists("src"));
            EXPECT_EQ(target.Read("src/a.txt"), "alpha");
            EXPECT_EQ(target.Read("src/sub/b.txt"), "beta");
            EXPECT_TRUE(arrived.count("src/sub/empty"));
            EXPECT_EQ(arrived.size(), 5u);
        } else {
            EXPECT_EQ(Take(local.Root()), before);
            EXPECT_TRUE(Temporaries(arrived).empty());
            EXPECT_FALSE(arrived.count("src/a.txt"));
        }
    }
}

// The operations killed at each step: each runs as a program of its own (files_operation)
// under strace, killed on entering the Nth call of one system call, for every N until it
// completes, and so for each system call that shapes what the target shows.
const char* const kSteps[] = {"openat",    "mkdirat",  "newfstatat", "flock",  "write",
                              "fsetxattr", "renameat", "renameat2",  "linkat", "unlinkat",
                              "fdatasync", "fsync",    "syncfs",     "close"};
// More calls of one kind than any operation below makes.
constexpr int kMostCalls = 2000;

// How a program ended: killed by SIGKILL, or its exit code.
struct Ended {
    bool killed = false;
    int code = -1;
};

// This process's environment, except that the leak checker of a sanitized build, which cannot
// run under a tracer and fails the program there, is off.
std::vector<std::string> TraceableEnvironment() {
    std::vector<std::string> variables;
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (text.starts_with("ASAN_OPTIONS=")) {
            sanitizer = text + ":detect_leaks=0";
        } else {
            variables.push_back(text);
        }
    }
    variables.push_back(sanitizer);
    return variables;
}

Ended RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    static const std::vector<std::string> environment = TraceableEnvironment();
    std::vector<char*> envp;
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Ended ended;
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child) {
        return ended;
    }
    ended.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

std::string OperationProgram() {
    const char* folder = getenv("KV_BINARY_DIR");
    return std::string(folder != nullptr ? folder : ".") + "/files_operation";
}

const std::string kBigFile = Bytes(300 * 1024, 3);

struct KillLoopCase {
    const char* name;
    const char* operation;
    std::function<void(TempTree& local, TempTree& target)> arrange;
    std::string from;  // under the local tree
    std::string to;    // under the target tree
    // What must hold once the program is dead, against what both held before.
    std::function<void(const Snapshot& local, TempTree& l, TempTree& t)> check;
};

void FolderSource(TempTree& l, TempTree& t) {
    l.CreateFile("src/a.txt", "alpha");
    l.CreateFile("src/sub/big.bin", kBigFile);
    l.CreateFile("src/sub/c.txt", "gamma");
    t.CreateDir("dst");
}

// Every file of the source is whole at the source or at the target; the target's folder, if it
// has its final name, holds all of them.
void NothingLostNothingHalf(const Snapshot& before, TempTree& l, TempTree& t) {
    const bool placed = t.Exists("dst/src");
    for (const auto& [path, description] : before) {
        if (!path.starts_with("src/") || description.starts_with("dir")) {
            continue;
        }
        const std::string content = Bytes(0, 0);
        const std::string original = path == "src/a.txt"       ? "alpha"
                                     : path == "src/sub/c.txt" ? "gamma"
                                                               : kBigFile;
        const bool atSource = l.Read(path) == original;
        const bool atTarget = t.Read("dst/" + path) == original;
        EXPECT_TRUE(atSource || atTarget) << path << " is lost";
        if (placed) {
            EXPECT_TRUE(atTarget) << "dst/" << path << " is missing or incomplete";
        }
    }
}

const KillLoopCase kKillLoopCases[] = {
    {"FileCopied", "copy-file",
     [](TempTree& l, TempTree& t) {
         l.CreateFile("big.bin", kBigFile);
         t.CreateDir("dst");
     },
     "big.bin", "dst/big.bin",
     [](const Snapshot&, TempTree&, TempTree& t) {
         EXPECT_TRUE(!t.Exists("dst/big.bin") || t.Read("dst/big.bin") == kBigFile);
     }},
    {"FileCopiedOverAnother", "copy-file",
     [](TempTree& l, TempTree& t) {
         l.CreateFile("big.bin", kBigFile);
         t.CreateFile("dst/big.bin", "the old one");
     },
     "big.bin", "dst/big.bin",
     [](const Snapshot&, TempTree&, TempTree& t) {
         const std::string content = t.Read("dst/big.bin");
         EXPECT_TRUE(content == kBigFile || content == "the old one");
     }},
    {"FolderMoved", "move", FolderSource, "src/", "dst/src/", NothingLostNothingHalf},
    {"FolderMovedByCopy", "move-by-copy", FolderSource, "src/", "dst/src/", NothingLostNothingHalf},
};

// Where neither RENAME_NOREPLACE nor hard links exist, a final name shows only a complete
// entry, whichever step the program is killed at; and a next run removes what the killed one
// left, except an entry killed before it could be marked, which is empty.
TEST_P(OnVolume, KilledAtEachStepShowsNoFinalNameBeforeItsContent) {
    if (GetParam() != VolumeKind::ExFat) {
        GTEST_SKIP() << "the kills run on exFAT; fusefat's renamed folders lose their content";
    }
    if (RunProgram({"strace", "-qq", "-o", "/dev/null", "true"}).code != 0) {
        GTEST_SKIP() << "strace is missing or may not trace here (tools/setup.sh installs it)";
    }
    const std::string program = OperationProgram();
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    for (const KillLoopCase& c : kKillLoopCases) {
        SCOPED_TRACE(c.name);
        int rounds = 0;
        int kills = 0;
        int emptyLeft = 0;
        for (const char* step : kSteps) {
            bool completed = false;
            for (int n = 1; n <= kMostCalls && !completed; ++n) {
                TempTree local;
                TempTree target(volume_->Root());
                c.arrange(local, target);
                const Snapshot before = Take(local.Root());
                const std::string inject =
                    std::string("inject=") + step + ":signal=SIGKILL:when=" + std::to_string(n);
                const Ended ended = RunProgram(
                    {"strace", "-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + step,
                     "-e", inject, program, c.operation, local.Path(c.from), target.Path(c.to)});
                ++rounds;
                if (!ended.killed) {
                    ASSERT_EQ(ended.code, 0) << step << " " << n;
                    completed = true;
                }
                kills += ended.killed ? 1 : 0;
                c.check(before, local, target);
                // A next run that writes into the same folder clears up.
                const std::vector<std::string> left = Temporaries(Take(target.Root()));
                for (const std::string& leftover : left) {
                    ASSERT_TRUE(WaitUntilPast(target.Path(leftover)));
                }
                local.CreateDir("empty");
                if (!left.empty()) {
                    ASSERT_EQ(RunProgram(
                                  {program, "copy-tree", local.Path("empty/"), target.Path("dst/")})
                                  .code,
                              0);
                }
                for (const std::string& leftover : Temporaries(Take(target.Root()))) {
                    const std::string kept = Describe(target.Path(leftover));
                    EXPECT_TRUE(kept.starts_with("dir") || kept.ends_with(" ")) << leftover;
                    ++emptyLeft;
                }
                if (testing::Test::HasFailure()) {
                    FAIL() << "killed on entering call " << n << " of " << step;
                }
            }
            ASSERT_TRUE(completed) << step;
        }
        std::cout << c.name << ": " << rounds << " rounds, " << kills << " kills, " << emptyLeft
                  << " empty unmarked leftovers\n";
        RecordProperty(std::string(c.name) + "_rounds", rounds);
        RecordProperty(std::string(c.name) + "_kills", kills);
    }
}

// Where no extended attribute can mark a temporary, its mark file does: the pair a killed copy
// left goes with the next run into that folder, and the same pair copied into another folder
// (a backup of the stick, taken with whatever it held) is the user's and stays.
TEST_P(OnVolume, LeftoversAreKnownByTheirMarkFiles) {
    if (RunProgram({"strace", "-qq", "-o", "/dev/null", "true"}).code != 0) {
        GTEST_SKIP() << "strace is missing or may not trace here (tools/setup.sh installs it)";
    }
    const std::string program = OperationProgram();
    local_.CreateFile("big.bin", kBigFile);
    local_.CreateDir("empty");
    target_->CreateDir("dst");
    target_->CreateDir("copied");
    ASSERT_TRUE(RunProgram({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=renameat", "-e",
                            "inject=renameat:signal=SIGKILL:when=1", program, "copy-file",
                            local_.Path("big.bin"), target_->Path("dst/big.bin")})
                    .killed);
    const std::vector<std::string> left = Temporaries(Take(target_->Root()));
    ASSERT_EQ(left.size(), 2u);  // the copy and its mark file
    for (const std::string& leftover : left) {
        const std::string name = leftover.substr(leftover.rfind('/') + 1);
        target_->CreateFile("copied/" + name, target_->Read(leftover));
        ASSERT_TRUE(WaitUntilPast(target_->Path(leftover)));
        ASSERT_TRUE(WaitUntilPast(target_->Path("copied/" + name)));
    }
    const Snapshot copies = Take(target_->Path("copied/"));
    ASSERT_EQ(copies.size(), 2u);

    for (const char* folder : {"copied/", "dst/"}) {
        ASSERT_EQ(
            RunProgram({program, "copy-tree", local_.Path("empty/"), target_->Path(folder)}).code,
            0);
    }
    EXPECT_TRUE(Take(target_->Path("dst/")).empty());
    EXPECT_EQ(Take(target_->Path("copied/")), copies);
}

// A folder move to another volume that fails, because the volume fills up or because the folder
// holds what no copy can reproduce (a fifo), leaves the target as it was and the source whole.
TEST(FailedFolderMove, LeavesTheTargetAsItWas) {
    TestVolume volume(VolumeKind::SmallTmpfs, 256 * 1024);
    if (!volume.Mounted()) {
        GTEST_SKIP() << volume.WhyNot();
    }
    const std::function<bool(const std::string&, const std::string&)> moves[] = {
        [](const std::string& from, const std::string& to) { return platform::MovePath(from, to); },
        [](const std::string& from, const std::string& to) {
            return platform::MoveTreeByCopy(from, to, "*.*", kBoth);
        },
    };
    for (const bool fifo : {false, true}) {
        for (const auto& move : moves) {
            SCOPED_TRACE(fifo ? "a fifo inside" : "the volume full");
            TempTree local;
            local.CreateFile("src/a.txt", "alpha");
            if (fifo) {
                local.CreateDir("src/sub");
                ASSERT_EQ(mkfifo(local.Path("src/sub/fifo").c_str(), 0600), 0);
            } else {
                local.CreateFile("src/sub/big.bin", Bytes(1 << 20, 1));
            }
            local.CreateFile("src/sub/z.txt", "zeta");
            TempTree target(volume.Root());
            target.CreateFile("own.txt", "the target's own");
            const Snapshot source = Take(local.Root());
            const Snapshot before = Take(target.Root());

            EXPECT_FALSE(move(local.Path("src/"), target.Path("src/")));
            EXPECT_EQ(Take(local.Root()), source);
            EXPECT_EQ(Take(target.Root()), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, OnVolume, testing::Values(VolumeKind::Fat, VolumeKind::ExFat),
                         VolumeCaseName);

}  // namespace
