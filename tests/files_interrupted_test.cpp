// Copies and moves interrupted on real folders: a run killed in the middle of a file leaves no
// partial file under a final name and the source whole, its hidden leftovers are recognisable
// and the next run removes them; files another program writes while a move runs are never lost.
#include <sys/file.h>

#include <regex>

#include "files_fault_cases.h"
#include "platform/files.h"

namespace {

using namespace files_test;

// Large enough that the planned signal comes after a first chunk, with more to write.
const std::string kBig = Bytes(1 << 20, 9);

// A tree whose file "sub/stop.bin" is where the planned signal strikes.
void Source(TempTree& t) {
    t.CreateFile("src/a.txt", "alpha\n");
    t.CreateFile("src/big.bin", kBig);
    for (int i = 0; i < 40; ++i) {
        t.CreateFile("src/sub/f" + std::to_string(i) + ".txt", Bytes(100 + i, char(i)));
    }
    t.CreateFile("src/sub/stop.bin", kBig);
    t.CreateFile("src/sub/deep/d.txt", "delta\n");
    t.CreateDir("dst");
}

void SignalAtStop(TempTree& t, int signal) {
    FailNext(Fault::Signal, t.Path("src/sub/stop.bin"), 1, signal);
}

bool MoveAcross(TempTree& t, const std::string& to) {
    FailNext(Fault::CrossDevice, t.Path("src"), 1, EXDEV);
    return platform::MovePath(t.Path("src/"), t.Path(to));
}

bool MoveByCopy(TempTree& t, const std::string& to) {
    return platform::MoveTreeByCopy(t.Path("src/"), t.Path(to), "*.*", kBoth);
}

// Every file under `to` holds exactly what the same file under `from` held before: whatever
// an interrupted run left under a final name is complete.
void ExpectOnlyCompleteFiles(const Snapshot& before, const Snapshot& after, const std::string& from,
                             const std::string& to) {
    for (const auto& [path, description] : after) {
        if (!path.starts_with(to + "/") || description.starts_with("dir")) {
            continue;
        }
        const std::string original = from + path.substr(to.size());
        ASSERT_TRUE(before.count(original)) << path;
        EXPECT_EQ(description, before.at(original)) << path;
    }
}

Snapshot Without(Snapshot snapshot, const std::string& branch) {
    RemoveBranch(snapshot, branch);
    return snapshot;
}

// The entries in which two snapshots differ, short enough to read in a failure.
std::string Differences(const Snapshot& expected, const Snapshot& actual) {
    std::string differences;
    for (const auto& [path, description] : expected) {
        if (!actual.count(path)) {
            differences += " missing " + path;
        } else if (actual.at(path) != description) {
            differences += " changed " + path;
        }
    }
    for (const auto& entry : actual) {
        if (!expected.count(entry.first)) {
            differences += " added " + entry.first;
        }
    }
    return differences;
}

#define EXPECT_SAME(expected, actual) EXPECT_EQ(Differences(expected, actual), "")

// The files of Source() that a walk moves one by one into dst/, as if to another volume: the
// kill strikes in the middle of stop.bin, with the moves before it waiting for their flush.
const std::vector<std::string> kBatchFiles = {"a.txt", "sub/f0.txt", "sub/f1.txt", "sub/stop.bin",
                                              "sub/deep/d.txt"};

bool MoveInBatch(TempTree& t) {
    platform::MoveBatch batch;
    bool ok = true;
    for (const std::string& name : kBatchFiles) {
        FailNext(Fault::CrossDevice, t.Path("src/" + name), 1, EXDEV);
        const std::string target = t.Path("dst/" + name.substr(name.rfind('/') + 1));
        ok = batch.Move(t.Path("src/" + name), target, false, [&](int) { ok = false; }) ==
                 platform::MoveBatch::kPending &&
             ok;
    }
    return ok;
}

struct KillCase {
    const char* name;
    std::function<void(TempTree&)> arrange;
    std::function<bool(TempTree&)> act;  // runs in a child, killed at the planned point
    // What the tree must hold once the child is dead, against the snapshot taken before.
    std::function<void(const Snapshot& before, const Snapshot& after)> check;
    // The leftovers the kill must leave, matched by name.
    std::string leftovers;
    // The next run, in a process started after the kill, which must remove them.
    std::function<bool(TempTree&)> next;
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

const KillCase kKillCases[] = {
    {"CopyOneFileToANewName",
     [](TempTree& t) {
         Source(t);
         FailNext(Fault::Signal, t.Path("src/big.bin"), 1, SIGKILL);
     },
     [](TempTree& t) {
         return platform::CopyOneFile(t.Path("src/big.bin"), t.Path("dst/big.bin"));
     },
     [](const Snapshot& before, const Snapshot& after) { EXPECT_SAME(before, after); }, "",
     nullptr},
    {"CopyOneFileReplacing",
     [](TempTree& t) {
         Source(t);
         t.CreateFile("dst/big.bin", "old content");
         FailNext(Fault::Signal, t.Path("src/big.bin"), 1, SIGKILL);
     },
     [](TempTree& t) {
         return platform::CopyOneFile(t.Path("src/big.bin"), t.Path("dst/big.bin"));
     },
     [](const Snapshot& before, const Snapshot& after) { EXPECT_SAME(before, after); }, "",
     nullptr},
    {"CopyOneFileWhereNoFileCanBeUnnamed",
     [](TempTree& t) {
         Source(t);
         FailNext(Fault::NoUnnamedFiles, t.Path("src/big.bin"), 1, EOPNOTSUPP);
         FailNext(Fault::Signal, t.Path("src/big.bin"), 1, SIGKILL);
     },
     [](TempTree& t) {
         return platform::CopyOneFile(t.Path("src/big.bin"), t.Path("dst/big.bin"));
     },
     [](const Snapshot& before, const Snapshot& after) {
         EXPECT_SAME(Without(before, "dst"), Without(after, "dst"));
         EXPECT_FALSE(after.count("dst/big.bin"));
     },
     "dst/\\.kv-copy-[0-9a-f]{16}",
     [](TempTree& t) {
         return platform::CopyTree(t.Path("src/sub/deep/"), t.Path("dst/"), "*.*", kBoth);
     }},
    {"CopyTree",
     [](TempTree& t) {
         Source(t);
         SignalAtStop(t, SIGKILL);
     },
     [](TempTree& t) {
         return platform::CopyTree(t.Path("src/"), t.Path("dst/src/"), "*.*", kBoth);
     },
     [](const Snapshot& before, const Snapshot& after) {
         EXPECT_SAME(Without(before, "dst"), Without(after, "dst"));
         EXPECT_FALSE(after.count("dst/src/sub/stop.bin"));
         ExpectOnlyCompleteFiles(before, after, "src", "dst/src");
     },
     "", nullptr},
    {"FolderMovedAcrossVolumes",
     [](TempTree& t) {
         Source(t);
         SignalAtStop(t, SIGKILL);
     },
     [](TempTree& t) { return MoveAcross(t, "dst/src/"); },
     [](const Snapshot& before, const Snapshot& after) {
         EXPECT_SAME(Without(before, "dst"), Without(after, "dst"));
         EXPECT_FALSE(after.count("dst/src"));
     },
     "dst/\\.kv-move-[0-9a-f]{16}", [](TempTree& t) { return MoveAcross(t, "dst/src/"); }},
    {"FolderMovedByCopy",
     [](TempTree& t) {
         Source(t);
         SignalAtStop(t, SIGKILL);
     },
     [](TempTree& t) { return MoveByCopy(t, "dst/src/"); },
     [](const Snapshot& before, const Snapshot& after) {
         EXPECT_SAME(Without(before, "dst"), Without(after, "dst"));
         EXPECT_FALSE(after.count("dst/src"));
     },
     "dst/\\.kv-move-[0-9a-f]{16}", [](TempTree& t) { return MoveByCopy(t, "dst/src/"); }},
    // Killed before the flush: every source is still there, beside a complete copy of each
    // file moved before the kill. A duplicate, never a loss.
    {"FilesMovedInABatch",
     [](TempTree& t) {
         Source(t);
         SignalAtStop(t, SIGKILL);
     },
     MoveInBatch,
     [](const Snapshot& before, const Snapshot& after) {
         EXPECT_SAME(Without(before, "dst"), Without(after, "dst"));
         Snapshot copies = before;
         for (const std::string name : {"a.txt", "f0.txt", "f1.txt"}) {
             const std::string from = name == "a.txt" ? "src/a.txt" : "src/sub/" + name;
             copies["dst/" + name] = before.at(from);
         }
         EXPECT_SAME(copies, after);
     },
     "", nullptr},
    {"FolderMovedByCopyIntoAnExistingFolder",
     [](TempTree& t) {
         Source(t);
         t.CreateFile("dst/src/own.txt", "the target's own");
         SignalAtStop(t, SIGKILL);
     },
     [](TempTree& t) { return MoveByCopy(t, "dst/src/"); },
     [](const Snapshot& before, const Snapshot& after) {
         EXPECT_SAME(Without(before, "dst"), Without(after, "dst"));
         EXPECT_EQ(after.at("dst/src/own.txt"), before.at("dst/src/own.txt"));
         EXPECT_FALSE(after.count("dst/src/sub/stop.bin"));
         Snapshot copied = after;
         copied.erase("dst/src/own.txt");
         ExpectOnlyCompleteFiles(before, copied, "src", "dst/src");
     },
     "", nullptr},
};

class KillTable : public testing::TestWithParam<KillCase> {
protected:
    void TearDown() override { platform::fault_injection::ClearFaults(); }
    TempTree tree_;
};

// Where the file system has no unnamed files (overlayfs before Linux 6.6, FAT), every copy is
// written under a hidden name, which a killed run leaves behind.
bool UnnamedFilesHere(const std::string& folder) {
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
    }
    return fd >= 0;
}

TEST_P(KillTable, LeavesNoPartialFileAndTheNextRunClearsUp) {
    const KillCase& c = GetParam();
    c.arrange(tree_);
    const Snapshot before = Take(tree_.Root());

    const ChildEnd killed = InChild([&] { return c.act(tree_); });
    ASSERT_EQ(killed.signal, SIGKILL) << "the planned kill did not come";

    const Snapshot after = Take(tree_.Root());
    const std::vector<std::string> left = Temporaries(after);
    c.check(before, after);
    if (c.leftovers.empty()) {
        for (const std::string& leftover : left) {
            EXPECT_FALSE(UnnamedFilesHere(tree_.Root())) << leftover;
            EXPECT_TRUE(std::regex_match(leftover, std::regex(".*/\\.kv-copy-[0-9a-f]{16}")))
                << leftover;
        }
        return;
    }
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(std::regex_match(left[0], std::regex(c.leftovers))) << left[0];

    platform::fault_injection::ClearFaults();
    ASSERT_TRUE(WaitUntilPast(tree_.Path(left[0])));
    EXPECT_EQ(InChild([&] { return c.next(tree_); }).code, 0);
    EXPECT_TRUE(Temporaries(Take(tree_.Root())).empty());
}

INSTANTIATE_TEST_SUITE_P(Killed, KillTable, testing::ValuesIn(kKillCases),
                         [](const testing::TestParamInfo<KillCase>& info) {
                             return std::string(info.param.name);
                         });

// A temporary that another run still holds, or that was made after this process started, is
// never taken for a leftover.
TEST(Leftovers, OnlyThoseOfRunsThatEndedGo) {
    TempTree tree;
    tree.CreateFile("src/a.txt", "alpha");
    const std::string held = tree.CreateFile("dst/.kv-copy-00000000000000a1", "held");
    const std::string ended = tree.CreateFile("dst/.kv-copy-00000000000000b2", "ended");
    tree.CreateFile("dst/.kv-copy-notours", "a file of the user's");
    const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    ASSERT_TRUE(WaitUntilPast(ended));

    ASSERT_EQ(InChild([&] {
                  return platform::CopyTree(tree.Path("src/"), tree.Path("dst/"), "*.*", kBoth);
              }).code,
              0);
    EXPECT_TRUE(tree.Exists("dst/.kv-copy-00000000000000a1"));
    EXPECT_FALSE(tree.Exists("dst/.kv-copy-00000000000000b2"));
    EXPECT_TRUE(tree.Exists("dst/.kv-copy-notours"));
    close(holder);

    // This process started before the leftover was made: it might be its own.
    tree.CreateFile("dst/.kv-move-00000000000000c3/inside", "young");
    EXPECT_TRUE(platform::CopyTree(tree.Path("src/"), tree.Path("dst/"), "*.*", kBoth));
    EXPECT_TRUE(tree.Exists("dst/.kv-move-00000000000000c3/inside"));
}

// Leftovers in a folder being moved are no content: they are not copied, and the move's
// delete removes them with the folder.
TEST(Leftovers, AreNotMovedButGoWithTheMovedFolder) {
    TempTree tree;
    tree.CreateFile("src/a.txt", "alpha");
    tree.CreateFile("src/sub/.kv-copy-00000000000000d4", "half a file");
    ASSERT_TRUE(WaitUntilPast(tree.Path("src/sub/.kv-copy-00000000000000d4")));

    Snapshot expected = Take(tree.Path("src/"));
    expected.erase("sub/.kv-copy-00000000000000d4");

    EXPECT_EQ(InChild([&] { return MoveByCopy(tree, "dst/"); }).code, 0);
    EXPECT_FALSE(tree.Exists("src"));
    EXPECT_SAME(expected, Take(tree.Path("dst/")));
}

// Another program writes into the folder while it is moved: the move stops at a planned point
// in the middle of its copy, and meanwhile files are appended to and added. Whatever the copy
// had reached by then, everything written must be found afterwards, in the source or at the
// target. The loop goes on until some run had copied a file before it was written to.
struct WriterCase {
    const char* name;
    std::function<bool(TempTree&)> move;
    bool expected;
};

// True when the copy being built under dst/ already holds `name` as the source has it.
bool CopiedAlready(TempTree& t, const std::string& name) {
    const std::string original = Describe(t.Path("src/" + name));
    for (const auto& [path, description] : Take(t.Path("dst/"))) {
        if (path.substr(path.find('/') + 1) == name && description == original) {
            return true;
        }
    }
    return false;
}

TEST(WrittenWhileMoved, NothingWrittenIsLost) {
    const WriterCase cases[] = {
        {"by copy into a new folder", [](TempTree& t) { return MoveByCopy(t, "dst/src/"); }, true},
        {"by copy into an existing folder",
         [](TempTree& t) {
             t.CreateDir("dst/src");
             return MoveByCopy(t, "dst/src/");
         },
         true},
        // The folder itself stays with what was written, so this move reports a failure.
        {"across volumes", [](TempTree& t) { return MoveAcross(t, "dst/src/"); }, false},
    };
    const std::string appended[] = {"a.txt", "sub/deep/d.txt"};
    const std::string added[] = {"new.txt", "sub/new/e.txt"};
    const std::string line = "written while moved\n";
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool copiedBeforeWritten = false;
        for (int attempt = 0; attempt < 30 && !copiedBeforeWritten; ++attempt) {
            TempTree t;
            Source(t);
            std::map<std::string, std::string> written;
            for (const std::string& name : appended) {
                written[name] = t.Read("src/" + name) + line;
            }
            for (const std::string& name : added) {
                written[name] = name;
            }
            const ChildEnd end = InChild(
                [&] {
                    SignalAtStop(t, SIGSTOP);
                    return c.move(t);
                },
                [&] {
                    for (const std::string& name : appended) {
                        copiedBeforeWritten |= CopiedAlready(t, name);
                        std::ofstream file(t.Path("src/" + name), std::ios::app | std::ios::binary);
                        ASSERT_TRUE(file.good());
                        file << line;
                    }
                    for (const std::string& name : added) {
                        t.CreateFile("src/" + name, written[name]);
                    }
                });
            ASSERT_TRUE(end.exited);
            EXPECT_EQ(end.code == 0, c.expected);
            for (const auto& [name, content] : written) {
                EXPECT_TRUE(t.Read("src/" + name) == content ||
                            t.Read("dst/src/" + name) == content)
                    << name;
            }
            // What nobody touched was moved (or, where a file changed while it was being
            // copied made the whole move fail, stayed).
            EXPECT_TRUE(t.Read("dst/src/big.bin") == kBig ||
                        (!c.expected && t.Read("src/big.bin") == kBig));
            EXPECT_TRUE(Temporaries(Take(t.Root())).empty());
        }
        EXPECT_TRUE(copiedBeforeWritten) << "no run copied a file before it was written to";
    }
}

}  // namespace
