// Copies and moves interrupted on real folders: a run killed in the middle of a file leaves no
// partial file under a final name and the source whole, its hidden leftovers are recognisable
// and the next run removes them; files another program writes while a move runs are never lost.
#include <sys/file.h>
#include <sys/xattr.h>

#include <algorithm>
#include <fstream>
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
     "dst/\\.kv-(mark-)?move-[0-9a-f]{16}", [](TempTree& t) { return MoveAcross(t, "dst/src/"); }},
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
     "dst/\\.kv-(mark-)?move-[0-9a-f]{16}", [](TempTree& t) { return MoveByCopy(t, "dst/src/"); }},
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
    // A folder being built is marked by a mark file beside it.
    ASSERT_EQ(left.size(), c.leftovers.find("move") != std::string::npos ? 2u : 1u);
    for (const std::string& leftover : left) {
        EXPECT_TRUE(std::regex_match(leftover, std::regex(c.leftovers))) << leftover;
    }

    platform::fault_injection::ClearFaults();
    for (const std::string& leftover : left) {
        ASSERT_TRUE(WaitUntilPast(tree_.Path(leftover)));
    }
    EXPECT_EQ(InChild([&] { return c.next(tree_); }).code, 0);
    EXPECT_TRUE(Temporaries(Take(tree_.Root())).empty());
}

INSTANTIATE_TEST_SUITE_P(Killed, KillTable, testing::ValuesIn(kKillCases),
                         [](const testing::TestParamInfo<KillCase>& info) {
                             return std::string(info.param.name);
                         });

// Items of the user's whose names look like ours (a backup copied from a machine that ran this
// program holds such names) are content like any other: a move or copy takes them along, and
// the target's own stay. They are made before the run starts, so that only the mark they lack
// keeps them from being taken for leftovers.
struct OwnNamesCase {
    const char* name;
    std::function<bool(TempTree&)> act;
    std::function<void(Snapshot&)> change;
};

void PrintTo(const OwnNamesCase& c, std::ostream* os) {
    *os << c.name;
}

class UsersItemsWithOurNames : public testing::TestWithParam<OwnNamesCase> {
protected:
    void TearDown() override { platform::fault_injection::ClearFaults(); }
    TempTree tree_;
};

const OwnNamesCase kOwnNamesCases[] = {
    {"MovedByCopyIntoANewFolder", [](TempTree& t) { return MoveByCopy(t, "dst/src/"); },
     [](Snapshot& s) {
         CopyBranch(s, "src", "dst/src");
         RemoveBranch(s, "src");
     }},
    {"MovedAcrossVolumes", [](TempTree& t) { return MoveAcross(t, "dst/src/"); },
     [](Snapshot& s) {
         CopyBranch(s, "src", "dst/src");
         RemoveBranch(s, "src");
     }},
    {"MovedByCopyIntoAnExistingFolder", [](TempTree& t) { return MoveByCopy(t, "dst/"); },
     [](Snapshot& s) {
         CopyBranch(s, "src", "dst");
         RemoveBranch(s, "src");
     }},
    {"CopiedIntoAnExistingFolder",
     [](TempTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", kBoth); },
     [](Snapshot& s) { CopyBranch(s, "src", "dst"); }},
};

TEST_P(UsersItemsWithOurNames, AreMovedAndCopiedLikeAnyOther) {
    const OwnNamesCase& c = GetParam();
    TempTree& t = tree_;
    t.CreateFile("src/a.txt", "alpha");
    t.CreateFile("src/.kv-copy-0123456789abcdef", "the user's own");
    t.CreateFile("src/.kv-move-0123456789abcdef/inner/data.txt", "the user's data");
    t.CreateFile("src/sub/.kv-link-0123456789abcdef", "the user's too");
    t.CreateFile("dst/.kv-copy-fedcba9876543210", "the target's own");
    t.CreateFile("dst/.kv-move-fedcba9876543210/inner/data.txt", "the target's data");
    ASSERT_TRUE(WaitUntilPast(t.Path("dst/.kv-move-fedcba9876543210/inner/data.txt")));
    Snapshot expected = Take(t.Root());
    c.change(expected);

    EXPECT_EQ(InChild([&] { return c.act(t); }).code, 0);
    EXPECT_SAME(expected, Take(t.Root()));
}

INSTANTIATE_TEST_SUITE_P(Leftovers, UsersItemsWithOurNames, testing::ValuesIn(kOwnNamesCases),
                         [](const testing::TestParamInfo<OwnNamesCase>& info) {
                             return std::string(info.param.name);
                         });

// The leftover of a killed run, as a next run finds it: `left` is its path under the tree.
std::string KilledCopyLeftover(TempTree& t) {
    t.CreateFile("src/big.bin", kBig);
    t.CreateDir("dst");
    FailNext(Fault::NoUnnamedFiles, t.Path("src/big.bin"), 1, EOPNOTSUPP);
    FailNext(Fault::Signal, t.Path("src/big.bin"), 1, SIGKILL);
    const ChildEnd killed = InChild(
        [&] { return platform::CopyOneFile(t.Path("src/big.bin"), t.Path("dst/big.bin")); });
    platform::fault_injection::ClearFaults();
    const std::vector<std::string> left = Temporaries(Take(t.Root()));
    if (killed.signal != SIGKILL || left.size() != 1 || !WaitUntilPast(t.Path(left[0]))) {
        return {};
    }
    return left[0];
}

bool CopyIntoDst(TempTree& t) {
    return platform::CopyTree(t.Path("src/a/"), t.Path("dst/"), "*.*", kBoth);
}

// Every extended attribute of `from` set on `to` as well, as a copy that keeps them does.
void CopyAttributes(const std::string& from, const std::string& to) {
    std::string names(4096, '\0');
    const ssize_t length = listxattr(from.c_str(), names.data(), names.size());
    ASSERT_GE(length, 0);
    for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
        const std::string name = names.c_str() + at;
        std::string value(4096, '\0');
        const ssize_t size = getxattr(from.c_str(), name.c_str(), value.data(), value.size());
        ASSERT_GE(size, 0);
        ASSERT_EQ(
            setxattr(to.c_str(), name.c_str(), value.data(), static_cast<std::size_t>(size), 0), 0);
        at += name.size() + 1;
    }
}

// A leftover goes only once its run has ended (a run still writing holds it) and only in a
// process started after it was made; and only the leftover itself: a copy of it that another
// program made, with every attribute kept, is an item of the user's.
TEST(Leftovers, OnlyMarkedOnesOfRunsThatEndedGo) {
    TempTree t;
    t.CreateFile("src/a/a.txt", "alpha");
    const std::string left = KilledCopyLeftover(t);
    ASSERT_FALSE(left.empty()) << "the planned kill left no leftover";

    // This process started before the leftover was made: it might be its own.
    EXPECT_TRUE(CopyIntoDst(t));
    EXPECT_TRUE(t.Exists(left));

    // Another run, stopped in the middle of its own copy into dst/, holds its temporary.
    t.CreateFile("src/other.bin", kBig);
    bool heldKept = false;
    const ChildEnd writer = InChild(
        [&] {
            FailNext(Fault::NoUnnamedFiles, t.Path("src/other.bin"), 1, EOPNOTSUPP);
            FailNext(Fault::Signal, t.Path("src/other.bin"), 1, SIGSTOP);
            return platform::CopyOneFile(t.Path("src/other.bin"), t.Path("dst/other.bin"));
        },
        [&] {
            // Old enough that only the writer's hold can keep it.
            std::vector<std::string> before = Temporaries(Take(t.Root()));
            before.erase(std::remove(before.begin(), before.end(), left), before.end());
            ASSERT_EQ(before.size(), 1u);
            ASSERT_TRUE(WaitUntilPast(t.Path(before[0])));
            EXPECT_EQ(InChild([&] { return CopyIntoDst(t); }).code, 0);
            heldKept = Temporaries(Take(t.Root())) == before;
        });
    EXPECT_EQ(writer.code, 0);
    EXPECT_TRUE(heldKept) << "the ended run's leftover stays, or the running one's went";
    EXPECT_EQ(t.Read("dst/other.bin"), kBig);

    // A copy of a leftover under its name, made by a program that keeps the attributes.
    const std::string again = KilledCopyLeftover(t);
    ASSERT_FALSE(again.empty());
    ASSERT_EQ(rename(t.Path(again).c_str(), t.Path("dst/original").c_str()), 0);
    t.CreateFile(again, t.Read("dst/original"));
    CopyAttributes(t.Path("dst/original"), t.Path(again));
    ASSERT_EQ(unlink(t.Path("dst/original").c_str()), 0);
    ASSERT_TRUE(WaitUntilPast(t.Path(again)));
    EXPECT_EQ(InChild([&] { return CopyIntoDst(t); }).code, 0);
    EXPECT_TRUE(t.Exists(again));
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
