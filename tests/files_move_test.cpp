// Moves and renames never replace what they should not, and a move to another volume gives
// up the source only once the complete copy is in place.
#include <sys/stat.h>
#include <sys/vfs.h>

#include "files_fault_cases.h"
#include "platform/files.h"

namespace {

using namespace files_test;

const std::string kBig = Bytes(1 << 20, 5);

void TwoFiles(TempTree& t) {
    t.CreateFile("a.txt", "moving");
    t.CreateFile("b.txt", "staying");
}

// A folder to move, with a subfolder, an empty folder, a read-only file and links that
// point out of it and back up into it.
void FolderToMove(TempTree& t) {
    t.CreateFile("src/a.txt", "alpha");
    t.CreateFile("src/sub/big", kBig);
    t.CreateDir("src/sub/empty");
    MakeReadOnly(t.CreateFile("src/sub/ro.txt", "read only"));
    t.CreateFile("outside/secret", "stays outside");
    Link(t.Path("outside"), t.Path("src/out"));
    Link("..", t.Path("src/sub/up"));
    t.CreateDir("dst");
}

void Moved(Snapshot& s, const std::string& from, const std::string& to) {
    CopyBranch(s, from, to);
    RemoveBranch(s, from);
}

bool MoveWithoutFlag(TempTree& t, const std::string& from, const std::string& to) {
    FailNext(Fault::NoReplaceFlagRefused, t.Path(from), 1, EINVAL);
    return platform::MovePath(t.Path(from), t.Path(to));
}

bool MoveAcross(TempTree& t, const std::string& from, const std::string& to) {
    FailNext(Fault::CrossDevice, t.Path(from), 1, EXDEV);
    return platform::MovePath(t.Path(from), t.Path(to));
}

bool MoveAcrossReplacing(TempTree& t, const std::string& from, const std::string& to) {
    FailNext(Fault::CrossDevice, t.Path(from), 1, EXDEV);
    return platform::MovePathReplacing(t.Path(from), t.Path(to));
}

const FaultCase kMoveCases[] = {
    {"FileRenamed", TwoFiles,
     [](TempTree& t) { return platform::MovePath(t.Path("a.txt"), t.Path("c.txt")); }, true,
     [](Snapshot& s) { Moved(s, "a.txt", "c.txt"); }},
    {"FileOntoExistingFile", TwoFiles,
     [](TempTree& t) { return platform::MovePath(t.Path("a.txt"), t.Path("b.txt")); }, false,
     nullptr},
    {"FileIntoMissingFolder", TwoFiles,
     [](TempTree& t) { return platform::MovePath(t.Path("a.txt"), t.Path("none/a.txt")); }, false,
     nullptr},
    {"MissingSource", TwoFiles,
     [](TempTree& t) { return platform::MovePath(t.Path("z.txt"), t.Path("c.txt")); }, false,
     nullptr},
    {"FolderRenamedWithTrailingSeparator", FolderToMove,
     [](TempTree& t) { return platform::MovePath(t.Path("src"), t.Path("renamed/")); }, true,
     [](Snapshot& s) { Moved(s, "src", "renamed"); }},
    {"FolderOntoEmptyFolder", FolderToMove,
     [](TempTree& t) { return platform::MovePath(t.Path("src/"), t.Path("dst/")); }, false,
     nullptr},
    {"FolderOntoFolderWithContent",
     [](TempTree& t) {
         FolderToMove(t);
         t.CreateFile("dst/own", "target's own");
     },
     [](TempTree& t) { return platform::MovePath(t.Path("src/"), t.Path("dst/")); }, false,
     nullptr},
    {"FolderIntoItself", FolderToMove,
     [](TempTree& t) { return platform::MovePath(t.Path("src/"), t.Path("src/sub/src/")); }, false,
     nullptr},
    {"ReplacingOverwritesFile", TwoFiles,
     [](TempTree& t) { return platform::MovePathReplacing(t.Path("a.txt"), t.Path("b.txt")); },
     true, [](Snapshot& s) { Moved(s, "a.txt", "b.txt"); }},
    {"ReplacingOntoReadOnlyFile",
     [](TempTree& t) {
         TwoFiles(t);
         MakeReadOnly(t.Path("b.txt"));
     },
     [](TempTree& t) { return platform::MovePathReplacing(t.Path("a.txt"), t.Path("b.txt")); },
     false, nullptr},
    {"ReplacingOntoFolder",
     [](TempTree& t) {
         t.CreateFile("a.txt", "moving");
         t.CreateFile("b.txt/inside", "kept");
     },
     [](TempTree& t) { return platform::MovePathReplacing(t.Path("a.txt"), t.Path("b.txt")); },
     false, nullptr},
    {"ReplacingOntoItsHardLink",
     [](TempTree& t) {
         t.CreateFile("a.txt", "one file");
         ASSERT_EQ(link(t.Path("a.txt").c_str(), t.Path("b.txt").c_str()), 0);
     },
     [](TempTree& t) { return platform::MovePathReplacing(t.Path("a.txt"), t.Path("b.txt")); },
     false, nullptr},
    {"ReplacingNeverReplacesFolder", FolderToMove,
     [](TempTree& t) { return platform::MovePathReplacing(t.Path("src"), t.Path("dst")); }, false,
     nullptr},

    {"WithoutNoReplaceFlagFileRenamed", TwoFiles,
     [](TempTree& t) { return MoveWithoutFlag(t, "a.txt", "c.txt"); }, true,
     [](Snapshot& s) { Moved(s, "a.txt", "c.txt"); }},
    {"WithoutNoReplaceFlagFileOntoExisting", TwoFiles,
     [](TempTree& t) { return MoveWithoutFlag(t, "a.txt", "b.txt"); }, false, nullptr},
    {"WithoutNoReplaceFlagFolderRenamed", FolderToMove,
     [](TempTree& t) { return MoveWithoutFlag(t, "src", "renamed/"); }, true,
     [](Snapshot& s) { Moved(s, "src", "renamed"); }},
    {"WithoutNoReplaceFlagFolderOntoEmptyFolder", FolderToMove,
     [](TempTree& t) { return MoveWithoutFlag(t, "src", "dst"); }, false, nullptr},
    {"WithoutNoReplaceFlagFolderIntoItself", FolderToMove,
     [](TempTree& t) { return MoveWithoutFlag(t, "src", "src/sub/src"); }, false, nullptr},

    {"AcrossVolumesFile", TwoFiles, [](TempTree& t) { return MoveAcross(t, "a.txt", "c.txt"); },
     true, [](Snapshot& s) { Moved(s, "a.txt", "c.txt"); }},
    {"AcrossVolumesFileOntoExisting", TwoFiles,
     [](TempTree& t) { return MoveAcross(t, "a.txt", "b.txt"); }, false, nullptr},
    {"AcrossVolumesReplacing", TwoFiles,
     [](TempTree& t) { return MoveAcrossReplacing(t, "a.txt", "b.txt"); }, true,
     [](Snapshot& s) { Moved(s, "a.txt", "b.txt"); }},
    {"AcrossVolumesLink",
     [](TempTree& t) {
         TwoFiles(t);
         Link("b.txt", t.Path("link"));
     },
     [](TempTree& t) { return MoveAcross(t, "link", "moved-link"); }, true,
     [](Snapshot& s) { Moved(s, "link", "moved-link"); }},
    {"AcrossVolumesFolder", FolderToMove,
     [](TempTree& t) { return MoveAcross(t, "src", "dst/src/"); }, true,
     [](Snapshot& s) { Moved(s, "src", "dst/src"); }},
    {"AcrossVolumesFolderOntoExisting", FolderToMove,
     [](TempTree& t) { return MoveAcross(t, "src", "dst"); }, false, nullptr},
    {"AcrossVolumesLockedFileInFolder", FolderToMove,
     [](TempTree& t) {
         FailNext(Fault::Open, t.Path("src/sub/big"), 1, EBUSY);
         return MoveAcross(t, "src", "dst/src");
     },
     false, nullptr},
    {"AcrossVolumesReadError", [](TempTree& t) { t.CreateFile("big", kBig); },
     [](TempTree& t) {
         FailNext(Fault::Read, t.Path("big"), 1, EIO);
         return MoveAcross(t, "big", "moved");
     },
     false, nullptr},
    {"AcrossVolumesReplacingReadError",
     [](TempTree& t) {
         t.CreateFile("big", kBig);
         t.CreateFile("old", "old target");
     },
     [](TempTree& t) {
         FailNext(Fault::Read, t.Path("big"), 1, EIO);
         return MoveAcrossReplacing(t, "big", "old");
     },
     false, nullptr},
    {"AcrossVolumesDiskFull", [](TempTree& t) { t.CreateFile("big", kBig); },
     [](TempTree& t) {
         return WithFileSizeLimit(64 * 1024, [&] { return MoveAcross(t, "big", "moved"); });
     },
     false, nullptr},
    {"AcrossVolumesFolderDiskFull", FolderToMove,
     [](TempTree& t) {
         return WithFileSizeLimit(64 * 1024, [&] { return MoveAcross(t, "src", "dst/src"); });
     },
     false, nullptr},
    {"AcrossVolumesSourceNotRemovable", TwoFiles,
     [](TempTree& t) {
         FailNext(Fault::Remove, t.Path("a.txt"), 1, EBUSY);
         return MoveAcross(t, "a.txt", "c.txt");
     },
     false, nullptr},
};

bool MoveByCopy(TempTree& t, const std::string& from, const std::string& to) {
    return platform::MoveTreeByCopy(t.Path(from), t.Path(to), "*.*", kBoth);
}

const FaultCase kMoveByCopyCases[] = {
    {"IntoNewFolder", FolderToMove, [](TempTree& t) { return MoveByCopy(t, "src/", "dst/src/"); },
     true, [](Snapshot& s) { Moved(s, "src", "dst/src"); }},
    {"MergesIntoExistingFolder",
     [](TempTree& t) {
         FolderToMove(t);
         t.CreateFile("dst/src/a.txt", "old alpha");
         t.CreateFile("dst/src/own.txt", "the target's own");
     },
     [](TempTree& t) { return MoveByCopy(t, "src/", "dst/src/"); }, true,
     [](Snapshot& s) { Moved(s, "src", "dst/src"); }},
    // A failed move into a new folder leaves the target as it was: the partial copy goes.
    {"LockedFileKeepsTheWholeSource", FolderToMove,
     [](TempTree& t) {
         FailNext(Fault::Open, t.Path("src/sub/big"), 1, EBUSY);
         return MoveByCopy(t, "src/", "dst/src/");
     },
     false, nullptr},
    {"DiskFullKeepsTheWholeSource", FolderToMove,
     [](TempTree& t) {
         return WithFileSizeLimit(64 * 1024, [&] { return MoveByCopy(t, "src/", "dst/src/"); });
     },
     false, nullptr},
    {"UndeletableFileStaysWithItsFolders", FolderToMove,
     [](TempTree& t) {
         FailNext(Fault::Remove, t.Path("src/sub/ro.txt"), 1, EBUSY);
         return MoveByCopy(t, "src/", "dst/src/");
     },
     true,
     [](Snapshot& s) {
         const Snapshot before = s;
         Moved(s, "src", "dst/src");
         for (const char* kept : {"src", "src/sub", "src/sub/ro.txt"}) {
             s[kept] = before.at(kept);
         }
     }},
    {"SourceNamedThroughLinkLosesOnlyTheLink",
     [](TempTree& t) {
         FolderToMove(t);
         Link(t.Path("src"), t.Path("link"));
     },
     [](TempTree& t) { return MoveByCopy(t, "link/", "dst/src/"); }, true,
     [](Snapshot& s) {
         CopyBranch(s, "src", "dst/src");
         s.erase("link");
     }},
    {"FileWithTwoNamesGoesWhole",
     [](TempTree& t) {
         FolderToMove(t);
         ASSERT_EQ(link(t.Path("src/a.txt").c_str(), t.Path("src/sub/same-file.txt").c_str()), 0);
     },
     [](TempTree& t) { return MoveByCopy(t, "src/", "dst/src/"); }, true,
     [](Snapshot& s) { Moved(s, "src", "dst/src"); }},
    {"IntoItsOwnSubfolder", FolderToMove,
     [](TempTree& t) { return MoveByCopy(t, "src/", "src/sub/src/"); }, false, nullptr},
    {"TargetParentMissing", FolderToMove,
     [](TempTree& t) { return MoveByCopy(t, "src/", "none/src/"); }, false, nullptr},
    {"FileWhereTheFolderGoes",
     [](TempTree& t) {
         FolderToMove(t);
         t.CreateFile("dst/src", "a file");
     },
     [](TempTree& t) { return MoveByCopy(t, "src/", "dst/src/"); }, false, nullptr},
};

INSTANTIATE_TEST_SUITE_P(MoveTreeByCopy, FaultTable, testing::ValuesIn(kMoveByCopyCases), CaseName);

TEST_P(FaultTable, LeavesExactlyWhatItShould) {
    Run();
}

INSTANTIATE_TEST_SUITE_P(Move, FaultTable, testing::ValuesIn(kMoveCases), CaseName);

const FaultCase kCreateFolderCases[] = {
    {"TrailingSpacesAndSeparators", [](TempTree&) { umask(022); },
     [](TempTree& t) { return platform::CreateFolder(t.Path("new  /\\ ")); }, true,
     [](Snapshot& s) { s["new"] = "dir 755"; }},
    {"ExistingFolder", [](TempTree& t) { t.CreateFile("new/inside", "kept"); },
     [](TempTree& t) { return platform::CreateFolder(t.Path("new")); }, false, nullptr},
    {"ExistingFile", [](TempTree& t) { t.CreateFile("new", "kept"); },
     [](TempTree& t) { return platform::CreateFolder(t.Path("new/")); }, false, nullptr},
    {"MissingParent", [](TempTree&) {},
     [](TempTree& t) { return platform::CreateFolder(t.Path("a/b")); }, false, nullptr},
    {"OnlySpaces", [](TempTree&) {}, [](TempTree&) { return platform::CreateFolder("   "); }, false,
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(CreateFolder, FaultTable, testing::ValuesIn(kCreateFolderCases), CaseName);

// A real second volume: /dev/shm is a memory file system wherever it exists.
TEST(MovePath, MovesFolderToAnotherVolumeAndBack) {
    TempTree tree;
    FolderToMove(tree);
    TempTree other("/dev/shm");
    struct stat here;
    struct stat there;
    if (!other.Valid() || stat(tree.Root().c_str(), &here) != 0 ||
        stat(other.Root().c_str(), &there) != 0 || here.st_dev == there.st_dev) {
        GTEST_SKIP() << "no second file system; the cross-volume cases above cover the copy";
    }
    const Snapshot before = Take(tree.Path("src/"));
    const std::string away = other.Path("src/");

    ASSERT_TRUE(platform::MovePath(tree.Path("src/"), away));
    EXPECT_EQ(platform::PathKind(tree.Path("src")), platform::kPathMissing);
    EXPECT_EQ(Take(away), before);

    ASSERT_TRUE(platform::MovePath(away, tree.Path("back/")));
    EXPECT_EQ(Take(tree.Path("back/")), before);
    EXPECT_EQ(Take(other.Root()), Snapshot{});
}

}  // namespace
