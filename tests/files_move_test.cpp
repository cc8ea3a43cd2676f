// Moves and renames on both systems never replace what they should not, and a move to another
// volume gives up the source only once the complete copy is in place.
#include <cstdlib>
#include <functional>
#include <memory>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "files_fault_cases.h"
#include "platform/files.h"
#include "support/system_errors.h"

namespace {

using namespace files_test;

// 1048576 bytes, sixteen times the 64 * 1024 = 65536 that the disk-full cases allow, so its copy
// breaks off partway while the small files still fit.
const std::string kBig = Bytes(1 << 20, 5);

// b.txt is either the bystander that must not change or the target already in the way.
void TwoFiles(TempTree& t) {
    t.CreateFile("a.txt", "moving");
    t.CreateFile("b.txt", "staying");
}

// A folder to move, with a subfolder, an empty folder, a read-only file, a hidden one (by its
// dot on Linux, by its attribute on Windows), and on Linux links that point out of it and back
// up into it.
void FolderToMove(TempTree& t) {
    t.CreateFile("src/a.txt", "alpha");
    t.CreateFile("src/sub/big", kBig);
    t.CreateDir("src/sub/empty");
    MakeReadOnly(t.CreateFile("src/sub/ro.txt", "read only"));
    MakeHidden(t.CreateFile("src/sub/.cach\xc3\xa9", "hidden"));
#ifndef _WIN32
    t.CreateFile("outside/secret", "stays outside");
    Link(t.Path("outside"), t.Path("src/out"));
    Link("..", t.Path("src/sub/up"));
#endif
    t.CreateDir("dst");
}

// Works for a file as for a whole folder. Entries at `to` that have no counterpart in `from` stay,
// which the merging case below relies on.
void Moved(Snapshot& s, const std::string& from, const std::string& to) {
    CopyBranch(s, from, to);
    RemoveBranch(s, from);
}

bool Move(TempTree& t, const std::string& from, const std::string& to) {
    return platform::MovePath(t.Path(from), t.Path(to));
}

bool MoveReplacing(TempTree& t, const std::string& from, const std::string& to) {
    return platform::MovePathReplacing(t.Path(from), t.Path(to));
}

#ifndef _WIN32
// What the fault seam makes of a move: a file system without the no-replace flag (NFS, CIFS),
// or a target on another volume.
bool MoveWithoutFlag(TempTree& t, const std::string& from, const std::string& to) {
    FailNext(Fault::NoReplaceFlagRefused, t.Path(from), 1, EINVAL);
    return Move(t, from, to);
}

bool MoveAcross(TempTree& t, const std::string& from, const std::string& to) {
    FailNext(Fault::CrossDevice, t.Path(from), 1, EXDEV);
    return Move(t, from, to);
}

bool MoveAcrossReplacing(TempTree& t, const std::string& from, const std::string& to) {
    FailNext(Fault::CrossDevice, t.Path(from), 1, EXDEV);
    return MoveReplacing(t, from, to);
}
#endif

const FaultCase kMoveCases[] = {
    {"FileRenamed", TwoFiles, [](TempTree& t) { return Move(t, "a.txt", "c.txt"); }, true,
     [](Snapshot& s) { Moved(s, "a.txt", "c.txt"); }},
    {"ReadOnlyFileRenamed",
     [](TempTree& t) {
         TwoFiles(t);
         MakeReadOnly(t.Path("a.txt"));
     },
     [](TempTree& t) { return Move(t, "a.txt", "c.txt"); }, true,
     [](Snapshot& s) { Moved(s, "a.txt", "c.txt"); }},
    {"FileOntoExistingFile", TwoFiles, [](TempTree& t) { return Move(t, "a.txt", "b.txt"); }, false,
     nullptr},
    {"FileIntoMissingFolder", TwoFiles, [](TempTree& t) { return Move(t, "a.txt", "none/a.txt"); },
     false, nullptr},
    {"MissingSource", TwoFiles, [](TempTree& t) { return Move(t, "z.txt", "c.txt"); }, false,
     nullptr},
    {"FolderRenamedWithTrailingSeparator", FolderToMove,
     [](TempTree& t) { return Move(t, "src", "renomm\xc3\xa9/"); }, true,
     [](Snapshot& s) { Moved(s, "src", "renomm\xc3\xa9"); }},
    {"FolderOntoEmptyFolder", FolderToMove, [](TempTree& t) { return Move(t, "src/", "dst/"); },
     false, nullptr},
    {"FolderOntoFolderWithContent",
     [](TempTree& t) {
         FolderToMove(t);
         t.CreateFile("dst/own", "target's own");
     },
     [](TempTree& t) { return Move(t, "src/", "dst/"); }, false, nullptr},
    {"FolderIntoItself", FolderToMove, [](TempTree& t) { return Move(t, "src/", "src/sub/src/"); },
     false, nullptr},
    {"ReplacingOverwritesFile", TwoFiles,
     [](TempTree& t) { return MoveReplacing(t, "a.txt", "b.txt"); }, true,
     [](Snapshot& s) { Moved(s, "a.txt", "b.txt"); }},
    {"ReplacingOntoReadOnlyFile",
     [](TempTree& t) {
         TwoFiles(t);
         MakeReadOnly(t.Path("b.txt"));
     },
     [](TempTree& t) { return MoveReplacing(t, "a.txt", "b.txt"); }, false, nullptr},
    {"ReplacingOntoFolder",
     [](TempTree& t) {
         t.CreateFile("a.txt", "moving");
         t.CreateFile("b.txt/inside", "kept");
     },
     [](TempTree& t) { return MoveReplacing(t, "a.txt", "b.txt"); }, false, nullptr},
    {"ReplacingOntoItsHardLink",
     [](TempTree& t) { HardLink(t.CreateFile("a.txt", "one file"), t.Path("b.txt")); },
     [](TempTree& t) { return MoveReplacing(t, "a.txt", "b.txt"); }, false, nullptr},
    {"ReplacingNeverReplacesFolder", FolderToMove,
     [](TempTree& t) { return MoveReplacing(t, "src", "dst"); }, false, nullptr},

#ifndef _WIN32
    // The fault seam is Linux's: Windows has no rename that may not replace to refuse, and its
    // moves to another volume are below (OtherVolume) on the real drive the runner maps.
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
#endif
};

// The one body for all three tables that are instantiated on FaultTable: moves, moves by copy and
// folder creation.
TEST_P(FaultTable, LeavesExactlyWhatItShould) {
    Run();
}

INSTANTIATE_TEST_SUITE_P(Move, FaultTable, testing::ValuesIn(kMoveCases), CaseName);

// The cases call this without arming CrossDevice. Unlike MovePath, it merges into a folder that
// exists and leaves partial copies when it fails.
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
    {"UnreadableFileKeepsTheWholeSource", FolderToMove,
     [](TempTree& t) {
         const InUse held(t.Path("src/sub/big"), InUse::Unreadable);
         return MoveByCopy(t, "src/", "dst/src/");
     },
     false, nullptr},
    // The copy is complete, so the move succeeds; the file that could not go stays, with the
    // folders that lead to it, and nothing else of the source does.
    {"UndeletableFileStaysWithItsFolders", FolderToMove,
     [](TempTree& t) {
         const InUse held(t.Path("src/sub/big"), InUse::Undeletable);
         return MoveByCopy(t, "src/", "dst/src/");
     },
     true,
     [](Snapshot& s) {
         const Snapshot before = s;
         Moved(s, "src", "dst/src");
         for (const char* kept : {"src", "src/sub", "src/sub/big"}) {
             s[kept] = before.at(kept);
         }
     }},
    {"FileWithTwoNamesGoesWhole",
     [](TempTree& t) {
         FolderToMove(t);
         HardLink(t.Path("src/a.txt"), t.Path("src/sub/same-file.txt"));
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

#ifndef _WIN32
    // A full disk is the file size limit of a Linux child process; links are Linux's.
    {"DiskFullKeepsTheWholeSource", FolderToMove,
     [](TempTree& t) {
         return WithFileSizeLimit(64 * 1024, [&] { return MoveByCopy(t, "src/", "dst/src/"); });
     },
     false, nullptr},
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
#endif
};

INSTANTIATE_TEST_SUITE_P(MoveTreeByCopy, FaultTable, testing::ValuesIn(kMoveByCopyCases), CaseName);

const FaultCase kCreateFolderCases[] = {
    {"TrailingSpacesAndSeparators",
     [](TempTree&) {
#ifndef _WIN32
         umask(022);  // the mode kNewFolder is described with
#endif
     },
     [](TempTree& t) { return platform::CreateFolder(t.Path("nouveau  /\\ ")); }, true,
     [](Snapshot& s) { s["nouveau"] = kNewFolder; }},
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

// A real second volume: on Linux /dev/shm, a memory file system wherever it exists; on Windows
// the drive the test runner maps to another file system (tools/wine-run.sh).
class OtherVolume : public testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        const char* volume = std::getenv("KV_TEST_OTHER_VOLUME");
        if (volume == nullptr || *volume == '\0') {
            GTEST_SKIP() << "no second volume mapped for this test (KV_TEST_OTHER_VOLUME)";
        }
#else
        const char* volume = "/dev/shm";
#endif
        there_ = std::make_unique<TempTree>(volume);
#ifdef _WIN32
        ASSERT_FALSE(platform::SameFileSystem(here_.Root(), there_->Root()));
#else
        if (!there_->Valid() || platform::SameFileSystem(here_.Root(), there_->Root())) {
            GTEST_SKIP() << "no second file system; the cross-volume rows above cover the copy";
        }
#endif
    }

    TempTree here_;
    std::unique_ptr<TempTree> there_;
};

TEST(SameFileSystem, TellsOneVolumeFromAnother) {
    TempTree tree;
    const std::string a = tree.CreateFile("a.txt");
    const std::string folder = tree.CreateDir("dossier");
    EXPECT_TRUE(platform::SameFileSystem(a, folder));
    EXPECT_FALSE(platform::SameFileSystem(a, tree.Path("absent")));
    EXPECT_FALSE(platform::SameFileSystem("", a));
#ifdef _WIN32
    EXPECT_TRUE(platform::SameFileSystem(tree.Root(), "C:\\"));
    if (const char* other = std::getenv("KV_TEST_OTHER_VOLUME")) {
        EXPECT_FALSE(platform::SameFileSystem(a, other));
    }
#endif
}

TEST_F(OtherVolume, MovesFolderThereAndBack) {
    FolderToMove(here_);
    const Snapshot before = Take(here_.Path("src/"));
    const std::string away = there_->Path("src/");

    ASSERT_TRUE(platform::MovePath(here_.Path("src/"), away));
    EXPECT_EQ(platform::PathKind(here_.Path("src")), platform::kPathMissing);
    EXPECT_EQ(Take(away), before);

    ASSERT_TRUE(platform::MovePath(away, here_.Path("back/")));
    EXPECT_EQ(Take(here_.Path("back/")), before);
    EXPECT_EQ(Take(there_->Root()), Snapshot{});
}

TEST_F(OtherVolume, MovesReadOnlyFileAndKeepsItsAttribute) {
    MakeReadOnly(here_.CreateFile("a.txt", "read only"));
    const Snapshot before = Take(here_.Root());

    ASSERT_TRUE(platform::MovePath(here_.Path("a.txt"), there_->Path("a.txt")));
    EXPECT_EQ(Take(here_.Root()), Snapshot{});
    EXPECT_EQ(Take(there_->Root()), before);
}

TEST_F(OtherVolume, NeverReplacesThere) {
    here_.CreateFile("a.txt", "moving");
    there_->CreateFile("a.txt", "staying");
    const Snapshot mine = Take(here_.Root());
    const Snapshot theirs = Take(there_->Root());

    EXPECT_FALSE(platform::MovePath(here_.Path("a.txt"), there_->Path("a.txt")));
    here_.CreateDir("dossier");
    there_->CreateDir("dossier");
    EXPECT_FALSE(platform::MovePath(here_.Path("dossier"), there_->Path("dossier")));
    EXPECT_EQ(Take(here_.Root()).count("a.txt"), 1u);
    EXPECT_EQ(Take(here_.Root()).at("a.txt"), mine.at("a.txt"));
    EXPECT_EQ(Take(there_->Root()).at("a.txt"), theirs.at("a.txt"));
}

TEST_F(OtherVolume, ReplacesThereWhenAsked) {
    here_.CreateFile("a.txt", "moving");
    there_->CreateFile("a.txt", "replaced");
    const Snapshot mine = Take(here_.Root());

    ASSERT_TRUE(platform::MovePathReplacing(here_.Path("a.txt"), there_->Path("a.txt")));
    EXPECT_EQ(Take(here_.Root()), Snapshot{});
    EXPECT_EQ(Take(there_->Root()), mine);
}

// The copy is complete, but the source cannot go: the copy goes instead, so the file is in
// one place only, as before.
TEST_F(OtherVolume, SourceInUseStaysAndLeavesNoCopy) {
    MakeReadOnly(here_.CreateFile("big", kBig));
    const Snapshot mine = Take(here_.Root());
    {
        const InUse held(here_.Path("big"), InUse::Undeletable);
        EXPECT_FALSE(platform::MovePath(here_.Path("big"), there_->Path("big")));
    }
    EXPECT_EQ(Take(here_.Root()), mine);
    EXPECT_EQ(Take(there_->Root()), Snapshot{});
}

TEST_F(OtherVolume, FolderWithUnreadableFileIsNotMoved) {
    FolderToMove(here_);
    const Snapshot mine = Take(here_.Root());
    {
        const InUse held(here_.Path("src/sub/big"), InUse::Unreadable);
        EXPECT_FALSE(platform::MovePath(here_.Path("src"), there_->Path("src")));
    }
    EXPECT_EQ(Take(here_.Root()), mine);
    EXPECT_EQ(Take(there_->Root()), Snapshot{});
}

// What is undone after a failure does not hide it: the first error is the one reported.
TEST_F(OtherVolume, SaysWhyAMoveThereFailed) {
    using namespace testing_support;
    here_.CreateFile("a.txt", "moving");
    there_->CreateFile("a.txt", "staying");
    const int exists = platform::MovePathError(here_.Path("a.txt"), there_->Path("a.txt"));
#ifdef _WIN32
    EXPECT_TRUE(exists == ERROR_ALREADY_EXISTS || exists == ERROR_FILE_EXISTS) << exists;
#else
    EXPECT_EQ(exists, kErrorExists);
#endif
    EXPECT_EQ(platform::MovePathError(here_.Path("a.txt"), there_->Path("absent/a.txt")),
              kErrorNoSuchPath);
    here_.CreateFile("big", kBig);
    {
        const InUse held(here_.Path("big"), InUse::Undeletable);
        EXPECT_EQ(platform::MovePathError(here_.Path("big"), there_->Path("big")), kErrorInUse);
    }
    FolderToMove(here_);
    {
        const InUse held(here_.Path("src/sub/big"), InUse::Unreadable);
        EXPECT_EQ(platform::MovePathError(here_.Path("src"), there_->Path("src")), kErrorInUse);
    }
    there_->CreateDir("dossier");
    here_.CreateDir("dossier");
    EXPECT_EQ(platform::MovePathError(here_.Path("dossier"), there_->Path("dossier")),
              kErrorExists);
}

#ifdef _WIN32

// A walk's batch of moves to the other volume: each move is done at once, the copy complete
// there and its source gone; the files after the first are copied without trying the rename
// again, and are refused all the same where a file of their name stands. (On Linux the
// sources wait for the batch's flush: files_move_batch_test.)
TEST_F(OtherVolume, BatchMovesEachFileThereAtOnce) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        here_.CreateFile(name, std::string("content of ") + name);
    }
    here_.CreateFile("taken.txt", "moving");
    there_->CreateFile("taken.txt", "staying");
    const Snapshot staying = Take(there_->Root());
    Snapshot moved = Take(here_.Root());
    moved.erase("taken.txt");
    const Snapshot refused = Take(here_.Root());
    platform::MoveBatch batch;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        EXPECT_EQ(batch.Move(here_.Path(name), there_->Path(name), false, {}), 0) << name;
    }
    const int taken = batch.Move(here_.Path("taken.txt"), there_->Path("taken.txt"), false, {});
    EXPECT_TRUE(taken == ERROR_ALREADY_EXISTS || taken == ERROR_FILE_EXISTS) << taken;
    EXPECT_TRUE(batch.Empty());

    Snapshot left = refused;
    for (const auto& [path, description] : moved) {
        left.erase(path);
    }
    EXPECT_EQ(Take(here_.Root()), left);
    Snapshot there = moved;
    there.insert(staying.begin(), staying.end());
    EXPECT_EQ(Take(there_->Root()), there);
}

// A source on a case-sensitive file system (Wine's Z: drive, a Unix folder) may hold two names
// that differ only in case; no Windows volume can hold both. The second never takes the place
// of the first: it fails, stays at the source, and the folder holding it is not moved. (A
// Linux target holds both: nothing to take the other's place.)
TEST_F(OtherVolume, NamesDifferingOnlyInCaseNeverTakeEachOthersPlace) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&, const std::string&)> act;
        bool existing;  // the target folder is there before
        bool oneKept;   // the target keeps one of each pair; otherwise it stays as it was
    };
    const Case cases[] = {
        {"moved",
         [](const std::string& f, const std::string& t) { return platform::MovePath(f, t); }, false,
         false},
        {"moved by copy",
         [](const std::string& f, const std::string& t) {
             return platform::MoveTreeByCopy(f, t, "*.*", kBoth);
         },
         false, false},
        {"moved by copy into an existing folder",
         [](const std::string& f, const std::string& t) {
             return platform::MoveTreeByCopy(f, t, "*.*", kBoth);
         },
         true, true},
        {"copied",
         [](const std::string& f, const std::string& t) {
             return platform::CopyTree(f, t, "*.*", kBoth);
         },
         false, true},
        {"copied into an existing folder",
         [](const std::string& f, const std::string& t) {
             return platform::CopyTree(f, t, "*.*", kBoth);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree unix(kUnixRoot);
        ASSERT_TRUE(unix.Valid());
        const std::string source = "cd '" + UnixPathOf(unix.Root()) + "' && ";
        if (!RunUnixShell(source +
                          "mkdir -p src/Sous src/sous && printf premier > src/Rapport.txt && "
                          "printf second > src/rapport.txt && printf un > src/Sous/a.txt && "
                          "printf deux > src/sous/a.txt")) {
            GTEST_SKIP() << "only Wine lets a Windows program make such names (a Unix shell)";
        }
        TempTree there(there_->Root());
        if (c.existing) {
            there.CreateFile("src/own.txt", "the target's own");
        }
        const Snapshot before = Take(there.Root());

        EXPECT_FALSE(c.act(unix.Path("src/"), there.Path("src/")));

        // The source, read by the Unix shell, which tells the names apart.
        EXPECT_TRUE(RunUnixShell(source +
                                 "test $(cat src/Rapport.txt) = premier && test $(cat "
                                 "src/rapport.txt) = second && test $(cat src/Sous/a.txt) = un "
                                 "&& test $(cat src/sous/a.txt) = deux"));
        const Snapshot after = Take(there.Root());
        if (!c.oneKept) {
            EXPECT_EQ(after, before);
            continue;
        }
        // What the target kept of each pair is one of them, whole, never both made one.
        const std::string file = there.Read("src/rapport.txt");
        EXPECT_TRUE(file == "premier" || file == "second") << file;
        const std::string inner = there.Read("src/sous/a.txt");
        EXPECT_TRUE(inner == "un" || inner == "deux") << inner;
        EXPECT_EQ(after.count("src/own.txt"), c.existing ? 1u : 0u);
    }
}

#endif

}  // namespace
