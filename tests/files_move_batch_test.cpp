// The batch of moves behind a walk: across volumes each copy is complete at its target at once
// while its source stays until the flush; a move that fails then fails as a single move would,
// reported in the order of the moves before the next source goes; nothing is ever lost.
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "files_fault_cases.h"
#include "platform/files.h"

namespace {

using namespace files_test;
using platform::MoveBatch;

// 1 << 20 bytes, that is 1048576, against the few bytes of the other files. The copy is compared
// with it in full, so one cut short would show.
const std::string kBig = Bytes(1 << 20, 3);

// What the batch reported, in order, as "name error".
struct Reports {
    // Stays empty as long as nothing fails: a move that succeeds at the flush is not reported.
    std::vector<std::string> lines;
    // The name is copied into the callback but the Reports object is held by pointer, so it must
    // outlive the batch. The fixture sees to that: reports_ is a member, while the batches are
    // locals of the test bodies. For("b") called with 16 adds "b 16".
    std::function<void(int)> For(const std::string& name) {
        return [this, name](int error) { lines.push_back(name + " " + std::to_string(error)); };
    }
};

// The move of `from` to `to` in the batch, as if the two lay on different volumes.
int MoveAcross(MoveBatch& batch, TempTree& t, const std::string& from, const std::string& to,
               bool replace, Reports& reports) {
    // Armed for one use on the very path that is then handed to Move, so the first attempt to
    // rename it answers EXDEV and the batch has to copy.
    FailNext(Fault::CrossDevice, t.Path(from), 1, EXDEV);
    return batch.Move(t.Path(from), t.Path(to), replace, reports.For(from));
}

// Moves one entry only. A folder has an entry for each thing below it and needs CopyBranch and
// RemoveBranch instead. at() throws if `from` is not in the snapshot, so a mistyped name cannot
// pass unnoticed.
void Moved(Snapshot& s, const std::string& from, const std::string& to) {
    s[to] = s.at(from);
    s.erase(from);
}

class MoveBatchTest : public testing::Test {
protected:
    // Faults are armed outside the fixture, so one that was never reached would otherwise still be
    // waiting in the next test.
    void TearDown() override { platform::fault_injection::ClearFaults(); }
    TempTree t_;
    Reports reports_;
};

// A result of 0 means the move is finished, kPending that the source still waits for the flush.
// Flush is not called here before the tree is compared, so both moves must be complete on their
// own.
TEST_F(MoveBatchTest, WithinOneVolumeAndForAFolderTheMoveIsDoneAtOnce) {
    t_.CreateFile("a.txt", "alpha");
    t_.CreateFile("dossier/sous/b.txt", "beta");
    t_.CreateDir("dst");
    Snapshot expected = Take(t_.Root());
    Moved(expected, "a.txt", "dst/a.txt");
    CopyBranch(expected, "dossier", "dst/dossier");
    RemoveBranch(expected, "dossier");

    MoveBatch batch;
    EXPECT_EQ(batch.Move(t_.Path("a.txt"), t_.Path("dst/a.txt"), false, reports_.For("a.txt")), 0);
    // A folder on another volume is moved whole by the plain move, its source gone at once.
    EXPECT_EQ(MoveAcross(batch, t_, "dossier", "dst/dossier", false, reports_), 0);
    EXPECT_TRUE(batch.Empty());
    EXPECT_EQ(Take(t_.Root()), expected);
}

TEST_F(MoveBatchTest, AcrossVolumesEachSourceStaysBesideItsCompleteCopyUntilTheFlush) {
    t_.CreateFile("src/a.txt", "alpha");
    t_.CreateFile("src/big.bin", kBig);
    MakeReadOnly(t_.CreateFile("src/ro.txt", "read only"));
    t_.CreateFile("src/remplace.txt", "nouveau");
    Link("a.txt", t_.Path("src/lien"));
    t_.CreateFile("dst/remplace.txt", "ancien");
    t_.CreateFile("other.txt", "not moved");
    const Snapshot before = Take(t_.Root());
    // The state between moves and flush: each source still there, and beside it a copy with the
    // same description. For remplace.txt the assignment overwrites the entry of the old target.
    Snapshot copied = before;
    for (const std::string name : {"a.txt", "big.bin", "ro.txt", "remplace.txt", "lien"}) {
        copied["dst/" + name] = before.at("src/" + name);
    }

    MoveBatch batch;
    for (const std::string name : {"a.txt", "big.bin", "ro.txt", "lien"}) {
        EXPECT_EQ(MoveAcross(batch, t_, "src/" + name, "dst/" + name, false, reports_),
                  MoveBatch::kPending)
            << name;
    }
    // Apart from the loop because its target exists, which only a move with `replace` set may
    // overwrite.
    EXPECT_EQ(MoveAcross(batch, t_, "src/remplace.txt", "dst/remplace.txt", true, reports_),
              MoveBatch::kPending);
    EXPECT_EQ(Take(t_.Root()), copied);
    EXPECT_TRUE(batch.Holds(t_.Path("src/big.bin")));
    EXPECT_TRUE(batch.Holds(t_.Path("src/lien")));
    EXPECT_FALSE(batch.Holds(t_.Path("other.txt")));
    // A link elsewhere to a pending source reaches it too.
    Link(t_.Path("src/ro.txt"), t_.Path("vers-ro"));
    EXPECT_TRUE(batch.Holds(t_.Path("vers-ro")));
    EXPECT_FALSE(batch.Empty());

    batch.Flush();

    // The flush removes the five sources but not the folder they were in, as only files and a link
    // were moved. RemoveBranch drops the folder's own entry too, so it is put back. vers-ro was
    // made after the snapshot and now points at nothing, but a link is described by its text and
    // so remains.
    Snapshot expected = copied;
    RemoveBranch(expected, "src");
    expected["src"] = before.at("src");
    expected["vers-ro"] = "link " + t_.Path("src/ro.txt");
    EXPECT_EQ(Take(t_.Root()), expected);
    EXPECT_TRUE(reports_.lines.empty());
    EXPECT_TRUE(batch.Empty());
    EXPECT_FALSE(batch.Holds(t_.Path("dst/big.bin")));
}

// a and c go; b resists removal, d is written to after its copy, another program puts its own
// file where e's copy went, g's copy is written over in place, and f, which replaced a file,
// resists too.
TEST_F(MoveBatchTest, FailuresAtTheFlushComeInTheOrderOfTheMovesAndLoseNothing) {
    for (const std::string name : {"a", "b", "c", "d", "e", "f", "g"}) {
        t_.CreateFile("src/" + name, "content of " + name);
    }
    t_.CreateFile("dst/f", "replaced by f");
    MoveBatch batch;
    // One row per report, with a flag for each of a to g telling whether its source still exists.
    // The first row, at b's report, has a gone and c present; by the second, at d's report, c is
    // gone as well.
    std::vector<std::vector<bool>> sourcesAtReport;
    const auto sources = [&] {
        std::vector<bool> present;
        for (const std::string name : {"a", "b", "c", "d", "e", "f", "g"}) {
            present.push_back(t_.Exists("src/" + name));
        }
        return present;
    };
    for (const std::string name : {"a", "b", "c", "d", "e", "f", "g"}) {
        FailNext(Fault::CrossDevice, t_.Path("src/" + name), 1, EXDEV);
        const auto report = reports_.For(name);
        // The callback runs during Flush, long after this turn of the loop, so it takes its own
        // copy of `report`. Only f may replace, since dst/f is the one target that exists
        // beforehand.
        ASSERT_EQ(batch.Move(t_.Path("src/" + name), t_.Path("dst/" + name), name == "f",
                             [&, report](int error) {
                                 report(error);
                                 sourcesAtReport.push_back(sources());
                             }),
                  MoveBatch::kPending);
    }
    // Both faults are armed once all copies are made, so they strike when the flush removes the
    // sources.
    FailNext(Fault::Remove, t_.Path("src/b"), 1, EBUSY);
    FailNext(Fault::Remove, t_.Path("src/f"), 1, EPERM);
    // The source is now longer than its copy, so removing it would lose the added text. The flush
    // has to keep it and give up the outdated copy.
    std::ofstream(t_.Path("src/d"), std::ios::app) << " and more";
    std::remove(t_.Path("dst/e").c_str());
    t_.CreateFile("dst/e", "another program's e");
    // Written over in place: the same inode as the copy, another content.
    std::ofstream(t_.Path("dst/g"), std::ios::trunc) << "another program's g";
    // Taken after the tampering and just before the flush. From here a and c lose their sources,
    // while b and d lose their copies because their sources stay. The foreign files at dst/e and
    // dst/g are left alone, and dst/f keeps the new content, as the file it replaced is gone.
    Snapshot expected = Take(t_.Root());
    RemoveBranch(expected, "src/a");
    RemoveBranch(expected, "src/c");
    expected.erase("dst/b");
    expected.erase("dst/d");

    batch.Flush();

    // On Linux 16 is EBUSY and 1 is EPERM. b and f pass on the error of their fault; d, e and g
    // have no fault armed, so their EBUSY is the batch's own answer to a file that changed after
    // the copy.
    EXPECT_EQ(reports_.lines, (std::vector<std::string>{"b 16", "d 16", "e 16", "f 1", "g 16"}));
    // Each report comes before the next source goes.
    EXPECT_EQ(sourcesAtReport, (std::vector<std::vector<bool>>{
                                   {false, true, true, true, true, true, true},
                                   {false, true, false, true, true, true, true},
                                   {false, true, false, true, true, true, true},
                                   {false, true, false, true, true, true, true},
                                   {false, true, false, true, true, true, true},
                               }));
    EXPECT_EQ(Take(t_.Root()), expected);
    EXPECT_EQ(t_.Read("dst/f"), "content of f");
}

TEST_F(MoveBatchTest, AMoveThatFailsAtOnceChangesNothingAndIsNotReportedLater) {
    t_.CreateFile("src/exists", "new");
    t_.CreateFile("dst/exists", "old");
    t_.CreateFile("src/locked", "cannot be read");
    t_.CreateFile("src/onto-ro", "new");
    MakeReadOnly(t_.CreateFile("dst/onto-ro", "read only"));
    t_.CreateFile("src/onto-folder", "new");
    t_.CreateFile("dst/onto-folder/kept", "kept");
    const Snapshot before = Take(t_.Root());
    MoveBatch batch;

    EXPECT_EQ(MoveAcross(batch, t_, "src/exists", "dst/exists", false, reports_), EEXIST);
    // Two faults on one path: the rename answers EXDEV first, then opening the source for the copy
    // fails with EACCES, which is what the caller gets.
    FailNext(Fault::Open, t_.Path("src/locked"), 1, EACCES);
    EXPECT_EQ(MoveAcross(batch, t_, "src/locked", "dst/locked", false, reports_), EACCES);
    // `replace` does not override a read-only target, nor, in the next move, a folder.
    EXPECT_EQ(MoveAcross(batch, t_, "src/onto-ro", "dst/onto-ro", true, reports_), EACCES);
    EXPECT_EQ(MoveAcross(batch, t_, "src/onto-folder", "dst/onto-folder", true, reports_), EISDIR);
    EXPECT_EQ(MoveAcross(batch, t_, "src/missing", "dst/missing", false, reports_), ENOENT);
    EXPECT_TRUE(batch.Empty());
    // Flushing a batch that holds nothing must report nothing and leave the tree as it was.
    batch.Flush();

    EXPECT_TRUE(reports_.lines.empty());
    EXPECT_EQ(Take(t_.Root()), before);
}

TEST_F(MoveBatchTest, ABatchHoldingItsBoundOfFilesCompletesThemBeforeTheNextMove) {
    const int bound = MoveBatch::kMaxPendingFiles;
    // Runs up to and including `bound`, so there is one file more than the batch can hold.
    for (int i = 0; i <= bound; ++i) {
        t_.CreateFile("src/f" + std::to_string(i), std::to_string(i));
    }
    t_.CreateDir("dst");
    MoveBatch batch;
    for (int i = 0; i < bound; ++i) {
        const std::string name = "f" + std::to_string(i);
        ASSERT_EQ(MoveAcross(batch, t_, "src/" + name, "dst/" + name, false, reports_),
                  MoveBatch::kPending);
    }
    // Reaching the bound does not flush by itself; it is the next move that first completes those
    // waiting, from f0 to the last, and then becomes the only one pending.
    EXPECT_TRUE(t_.Exists("src/f0"));
    const std::string last = "f" + std::to_string(bound);
    EXPECT_EQ(MoveAcross(batch, t_, "src/" + last, "dst/" + last, false, reports_),
              MoveBatch::kPending);
    EXPECT_FALSE(t_.Exists("src/f0"));
    EXPECT_FALSE(t_.Exists("src/f" + std::to_string(bound - 1)));
    EXPECT_TRUE(t_.Exists("src/" + last));
    EXPECT_EQ(t_.Read("dst/" + last), std::to_string(bound));
    EXPECT_TRUE(reports_.lines.empty());
}

TEST_F(MoveBatchTest, TheEndOfTheBatchCompletesWhatIsPending) {
    t_.CreateFile("src/a.txt", "alpha");
    t_.CreateDir("dst");
    {
        // The inner scope ends the batch without a call to Flush, so its destructor has to remove
        // the source.
        MoveBatch batch;
        ASSERT_EQ(MoveAcross(batch, t_, "src/a.txt", "dst/a.txt", false, reports_),
                  MoveBatch::kPending);
    }
    EXPECT_FALSE(t_.Exists("src/a.txt"));
    EXPECT_EQ(t_.Read("dst/a.txt"), "alpha");
}

// A real second volume: /dev/shm is a memory file system wherever it exists.
TEST_F(MoveBatchTest, MovesFilesFromAnotherVolume) {
    TempTree other("/dev/shm");
    struct stat here {};
    struct stat there {};
    // Different st_dev values prove two file systems. Without them the rename would simply succeed
    // and nothing would be pending.
    if (!other.Valid() || stat(t_.Root().c_str(), &here) != 0 ||
        stat(other.Root().c_str(), &there) != 0 || here.st_dev == there.st_dev) {
        GTEST_SKIP() << "no second file system; the cases above make the other volume up";
    }
    other.CreateFile("a.txt", "alpha");
    other.CreateFile("big.bin", kBig);
    // Declared after `other`, so it is destroyed first, while the folder with its sources still
    // exists. No fault is armed: the kernel itself refuses the rename.
    MoveBatch batch;
    for (const std::string name : {"a.txt", "big.bin"}) {
        EXPECT_EQ(batch.Move(other.Path(name), t_.Path(name), false, reports_.For(name)),
                  MoveBatch::kPending);
        EXPECT_TRUE(other.Exists(name));
    }
    batch.Flush();
    EXPECT_FALSE(other.Exists("a.txt"));
    EXPECT_FALSE(other.Exists("big.bin"));
    EXPECT_EQ(t_.Read("a.txt"), "alpha");
    EXPECT_EQ(t_.Read("big.bin"), kBig);
    EXPECT_TRUE(reports_.lines.empty());
}

}  // namespace
