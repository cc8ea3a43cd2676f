// Moves and renames on Windows never replace what they should not, and a move to another
// volume gives up the source only once the complete copy is in place.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "win32/win_fault_cases.h"

namespace {

using namespace win_test;

// Made once and shared by the folder setup and the other-volume tests that hold a file of this
// content open.
const std::string kBig = Bytes(1 << 20, 5);

// The two contents differ, so a b.txt that was wrongly overwritten cannot pass for one that was
// left alone.
void TwoFiles(WinTree& t) {
    t.MakeFile("a.txt", "moving");
    t.MakeFile("b.txt", "staying");
}

// A folder to move, with a subfolder, an empty folder, a read-only file and a hidden one.
void FolderToMove(WinTree& t) {
    // No call makes src by itself; the setup relies on MakeFile creating the folders that lead to
    // the file.
    t.MakeFile("src/a.txt", "alpha");
    t.MakeFile("src/sub/big", kBig);
    // An empty folder holds no file that would bring it along, so it shows whether folders are
    // carried over in their own right.
    t.MakeDir("src/sub/empty");
    t.MakeFile("src/sub/ro.txt", "read only");
    // Windows refuses to delete a read-only file, so a move made of copy and delete has to deal
    // with this attribute before the source can go.
    MakeReadOnly(t, "src/sub/ro.txt");
    // The name ends in the two UTF-8 bytes of an accented e, so the folder also tests the path's
    // conversion to the wide characters Windows uses.
    t.MakeFile("src/sub/cach\xc3\xa9", "hidden");
    t.SetAttributes("src/sub/cach\xc3\xa9", FILE_ATTRIBUTE_HIDDEN);
    // Serves as an empty target for the refused moves, and as the parent of dst/src in the moves
    // by copy.
    t.MakeDir("dst");
}

// Edits a snapshot the way a successful move should change the disk. The copy comes first because
// removing the source branch would leave nothing to copy. For a.txt to c.txt, the keys a.txt and
// b.txt become b.txt and c.txt.
void Moved(Snapshot& s, const std::string& from, const std::string& to) {
    CopyBranch(s, from, to);
    RemoveBranch(s, from);
}

// Takes names relative to the tree, so that a case writes its paths in the same form as the
// snapshot keys it edits.
bool Move(WinTree& t, const std::string& from, const std::string& to) {
    return platform::MovePath(t.Path(from), t.Path(to));
}

// Replacing is narrower than it sounds: the cases below let it overwrite an ordinary file, but
// refuse a read-only file, a folder and another name of the source itself.
bool MoveReplacing(WinTree& t, const std::string& from, const std::string& to) {
    return platform::MovePathReplacing(t.Path(from), t.Path(to));
}

// Where a move should succeed, the last member edits the snapshot to show the expected change.
// Where it should be refused, that member is nullptr, as there is no change to describe.
const FaultCase kMoveCases[] = {
    {"FileRenamed", TwoFiles, [](WinTree& t) { return Move(t, "a.txt", "c.txt"); }, true,
     [](Snapshot& s) { Moved(s, "a.txt", "c.txt"); }},
    {"ReadOnlyFileRenamed",
     [](WinTree& t) {
         TwoFiles(t);
         // Read-only bars deleting or overwriting a file but not renaming it, so this move
         // succeeds while the replacement of a read-only target below does not.
         MakeReadOnly(t, "a.txt");
     },
     [](WinTree& t) { return Move(t, "a.txt", "c.txt"); }, true,
     [](Snapshot& s) { Moved(s, "a.txt", "c.txt"); }},
    {"FileOntoExistingFile", TwoFiles, [](WinTree& t) { return Move(t, "a.txt", "b.txt"); }, false,
     nullptr},
    {"FileIntoMissingFolder", TwoFiles, [](WinTree& t) { return Move(t, "a.txt", "none/a.txt"); },
     false, nullptr},
    {"MissingSource", TwoFiles, [](WinTree& t) { return Move(t, "z.txt", "c.txt"); }, false,
     nullptr},
    {"FolderRenamedWithTrailingSeparator", FolderToMove,
     [](WinTree& t) { return Move(t, "src", "renomm\xc3\xa9/"); }, true,
     [](Snapshot& s) { Moved(s, "src", "renomm\xc3\xa9"); }},
    {"FolderOntoEmptyFolder", FolderToMove, [](WinTree& t) { return Move(t, "src/", "dst/"); },
     false, nullptr},
    {"FolderOntoFolderWithContent",
     [](WinTree& t) {
         FolderToMove(t);
         // MovePath refuses an existing folder, empty or not, and does not merge into it. Merging
         // is what MoveTreeByCopy does in the next table.
         t.MakeFile("dst/own", "target's own");
     },
     [](WinTree& t) { return Move(t, "src/", "dst/"); }, false, nullptr},
    {"FolderIntoItself", FolderToMove, [](WinTree& t) { return Move(t, "src/", "src/sub/src/"); },
     false, nullptr},
    {"ReplacingOverwritesFile", TwoFiles,
     [](WinTree& t) { return MoveReplacing(t, "a.txt", "b.txt"); }, true,
     [](Snapshot& s) { Moved(s, "a.txt", "b.txt"); }},
    {"ReplacingOntoReadOnlyFile",
     [](WinTree& t) {
         TwoFiles(t);
         // The attribute is on the target this time, and it blocks the replacement even though
         // replacing was asked for.
         MakeReadOnly(t, "b.txt");
     },
     [](WinTree& t) { return MoveReplacing(t, "a.txt", "b.txt"); }, false, nullptr},
    {"ReplacingOntoFolder",
     [](WinTree& t) {
         t.MakeFile("a.txt", "moving");
         // Writing a file below b.txt makes b.txt a folder, whatever its extension suggests.
         t.MakeFile("b.txt/inside", "kept");
     },
     [](WinTree& t) { return MoveReplacing(t, "a.txt", "b.txt"); }, false, nullptr},
    {"ReplacingOntoItsHardLink",
     [](WinTree& t) {
         // Both names will lead to the same file, so replacing one by the other would only lose a
         // name. The move is refused and both stay.
         t.MakeFile("a.txt", "one file");
         // CreateHardLinkW takes the new name first and the existing file second. ASSERT_TRUE can
         // be used here because the lambda returns void, and a failure leaves this lambda only,
         // not the whole test.
         ASSERT_TRUE(CreateHardLinkW(ToWide(t.Path("b.txt")).c_str(),
                                     ToWide(t.Path("a.txt")).c_str(), nullptr));
     },
     [](WinTree& t) { return MoveReplacing(t, "a.txt", "b.txt"); }, false, nullptr},
    {"ReplacingNeverReplacesFolder", FolderToMove,
     [](WinTree& t) { return MoveReplacing(t, "src", "dst"); }, false, nullptr},
};

// One body serves the three tables of FaultCase below and above; a new row in one of them is a new
// test without further code.
TEST_P(FaultTable, LeavesExactlyWhatItShould) {
    Run();
}

// The prefix must differ for each instantiation of FaultTable in this program, and it keeps apart
// rows of different tables that share a name.
INSTANTIATE_TEST_SUITE_P(Move, FaultTable, testing::ValuesIn(kMoveCases), CaseName);

// The folder these calls move has both a subfolder and a read-only file, hence both flags.
constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;

// The pattern "*.*" follows the Windows convention and matches names without a dot too:
// src/sub/big has none and is expected to move.
bool MoveTree(WinTree& t, const std::string& from, const std::string& to) {
    return platform::MoveTreeByCopy(t.Path(from), t.Path(to), "*.*", kBoth);
}

const FaultCase kMoveTreeCases[] = {
    {"ByCopyIntoNewFolder", FolderToMove,
     [](WinTree& t) { return MoveTree(t, "src/", "dst/src/"); }, true,
     [](Snapshot& s) { Moved(s, "src", "dst/src"); }},
    {"ByCopyMergesIntoExistingFolder",
     [](WinTree& t) {
         FolderToMove(t);
         // Has no counterpart in src, so it must survive the merge; the snapshot edit does not
         // mention it and so expects it unchanged.
         t.MakeFile("dst/src/own.txt", "target's own");
         // Stands where src/a.txt will land. Unlike MovePath, the merge overwrites it, so "alpha"
         // is expected here afterwards.
         t.MakeFile("dst/src/a.txt", "replaced");
     },
     [](WinTree& t) { return MoveTree(t, "src/", "dst/src/"); }, true,
     [](Snapshot& s) { Moved(s, "src", "dst/src"); }},
    // The copy is complete, so the move succeeds; the file that could not go stays, with the
    // folders that lead to it, and nothing else of the source does.
    {"ByCopyLeavesWhatIsInUse", FolderToMove,
     [](WinTree& t) {
         // Sharing for reading only lets the copy read the file but makes its deletion fail. The
         // handle stays open until MoveTree has returned, because inUse is destroyed after the
         // return value is computed.
         const HeldOpen inUse(t.Path("src/sub/big"), FILE_SHARE_READ);
         return MoveTree(t, "src/", "dst/src/");
     },
     true,
     [](Snapshot& s) {
         // Kept by value before the edit, since Moved removes the whole src branch and this entry
         // with it.
         const std::string big = s["src/sub/big"];
         Moved(s, "src", "dst/src");
         // Puts back only the path to the held file: src, src/sub and src/sub/big. The empty
         // folder, ro.txt, the hidden file and src/a.txt stay out, so they must have gone.
         s["src"] = "dir";
         s["src/sub"] = "dir";
         s["src/sub/big"] = big;
     }},
    {"ByCopyOfAnUnreadableFileMovesNothing", FolderToMove,
     [](WinTree& t) {
         // A share mode of 0 refuses every further open for reading, so here the copy itself
         // fails, not the removal of the source that would follow.
         const HeldOpen inUse(t.Path("src/sub/big"), 0);
         return MoveTree(t, "src/", "dst/src/");
     },
     false, nullptr},
    {"ByCopyIntoItself", FolderToMove, [](WinTree& t) { return MoveTree(t, "src/", "src/sub/x/"); },
     false, nullptr},
};

INSTANTIATE_TEST_SUITE_P(MoveTree, FaultTable, testing::ValuesIn(kMoveTreeCases), CaseName);

// The services that say why they failed give the system's own error code, the first one met.
struct WhyCase {
    const char* name;
    // Gives 0 for success or a Windows error code; a case can also return -1, which matches no
    // expected value, to force a failure.
    std::function<int(WinTree&)> call;
    DWORD expected;
};

// The calls work on the tree that the TellWhy test builds before each of them: a.txt, b.txt,
// ro.txt and dossier/dedans.txt. The name "absent" is never created there.
const WhyCase kWhyCases[] = {
    {"CopyOntoReadOnlyFile",
     [](WinTree& t) { return platform::CopyOneFileError(t.Path("a.txt"), t.Path("ro.txt")); },
     ERROR_ACCESS_DENIED},
    {"CopyOfMissingFile",
     [](WinTree& t) { return platform::CopyOneFileError(t.Path("absent"), t.Path("c.txt")); },
     ERROR_FILE_NOT_FOUND},
    {"CopyOfFileInUse",
     [](WinTree& t) {
         const HeldOpen inUse(t.Path("a.txt"), 0);
         return platform::CopyOneFileError(t.Path("a.txt"), t.Path("c.txt"));
     },
     ERROR_SHARING_VIOLATION},
    {"MoveOntoExistingFile",
     [](WinTree& t) { return platform::MovePathError(t.Path("a.txt"), t.Path("b.txt")); },
     ERROR_ALREADY_EXISTS},
    {"ReplaceReadOnlyFile",
     [](WinTree& t) { return platform::MovePathReplacingError(t.Path("a.txt"), t.Path("ro.txt")); },
     ERROR_ACCESS_DENIED},
    {"DeleteMissingFile",
     [](WinTree& t) { return platform::DeleteOneFileError(t.Path("absent"), true); },
     ERROR_FILE_NOT_FOUND},
    {"DeleteFolderAsFile",
     [](WinTree& t) { return platform::DeleteOneFileError(t.Path("dossier"), true); },
     ERROR_ACCESS_DENIED},
    {"DeleteTreeWithFileInUse",
     [](WinTree& t) {
         // The held file cannot be deleted, so dossier cannot be emptied and removed either. The
         // code expected is the file's own sharing violation, not a later one about the folder.
         const HeldOpen inUse(t.Path("dossier/dedans.txt"), FILE_SHARE_READ);
         return platform::DeleteTreeError(t.Path("dossier/"), "*.*", kBoth);
     },
     ERROR_SHARING_VIOLATION},
    {"CopyTreeOfMissingFolder",
     [](WinTree& t) {
         // A missing folder given as the root of a tree counts as a missing path, so the code
         // differs from that of CopyOfMissingFile, where only the last name is absent.
         return platform::CopyTreeError(t.Path("absent/"), t.Path("copie/"), "*.*", kBoth);
     },
     ERROR_PATH_NOT_FOUND},
    {"MoveTreeByCopy",
     [](WinTree& t) {
         return platform::MoveTreeByCopyError(t.Path("dossier/"), t.Path("ailleurs/"), "*.*",
                                              kBoth);
     },
     0},
    {"Copy",
     [](WinTree& t) { return platform::CopyOneFileError(t.Path("b.txt"), t.Path("c.txt")); }, 0},
    {"KindOfMissingItem", [](WinTree& t) { return platform::PathKindError(t.Path("absent")); },
     ERROR_FILE_NOT_FOUND},
    {"KindOfItemInMissingFolder",
     [](WinTree& t) { return platform::PathKindError(t.Path("absent/a.txt")); },
     ERROR_PATH_NOT_FOUND},
    {"KindOfExistingItem", [](WinTree& t) { return platform::PathKindError(t.Path("a.txt")); }, 0},
    {"ExistingFolderCreated",
     [](WinTree& t) { return platform::CreateFolderError(t.Path("dossier")); },
     ERROR_ALREADY_EXISTS},
    {"FolderCreatedInMissingFolder",
     [](WinTree& t) { return platform::CreateFolderError(t.Path("absent/nouveau")); },
     ERROR_PATH_NOT_FOUND},
    {"MissingItemRecycled", [](WinTree& t) { return platform::TrashPathError(t.Path("absent")); },
     ERROR_FILE_NOT_FOUND},
    {"RelativePathRecycled", [](WinTree&) { return platform::TrashPathError("a.txt"); },
     ERROR_INVALID_NAME},
    {"ProfileHeldOpen",
     [](WinTree& t) {
         // The holder shares reading and writing, so its own mode would let others open the file
         // for either. The violation comes from what the exclusive open demands.
         const HeldOpen inUse(t.Path("a.txt"), FILE_SHARE_READ | FILE_SHARE_WRITE);
         int file = 0;
         const int error = platform::OpenTextFileExclusiveError(t.Path("a.txt"), file);
         // The failed open must also leave the handle at 0. Were it set, -1 would make the test
         // fail even with the right error code.
         return file == 0 ? error : -1;
     },
     ERROR_SHARING_VIOLATION},
};

class TellWhy : public testing::TestWithParam<WhyCase> {};

TEST_P(TellWhy, TheSystemsErrorCode) {
    // Each case gets a new tree, so a call that moves or deletes files cannot affect the next one.
    WinTree tree;
    tree.MakeFile("a.txt", "a");
    tree.MakeFile("b.txt", "b");
    tree.MakeFile("ro.txt", "read only");
    MakeReadOnly(tree, "ro.txt");
    tree.MakeFile("dossier/dedans.txt", "in use");
    // The expected code is an unsigned DWORD and the services return int; the cast avoids
    // comparing signed with unsigned.
    EXPECT_EQ(GetParam().call(tree), static_cast<int>(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(FileErrors, TellWhy, testing::ValuesIn(kWhyCases),
                         [](const testing::TestParamInfo<WhyCase>& info) {
                             // googletest builds the test name from this string, so each case name
                             // must be unique in the table and hold only letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

// The first row's C++ literal stands for nouveau, two spaces, a slash, one backslash and a space;
// all that follows the name is dropped, which leaves "nouveau". In the last row the same trimming
// would leave no name at all, and the call fails.
const FaultCase kCreateFolderCases[] = {
    {"TrailingSpacesAndSeparators", [](WinTree&) {},
     [](WinTree& t) { return platform::CreateFolder(t.Path("nouveau  /\\ ")); }, true,
     [](Snapshot& s) { s["nouveau"] = "dir"; }},
    {"ExistingFolder", [](WinTree& t) { t.MakeFile("new/inside", "kept"); },
     [](WinTree& t) { return platform::CreateFolder(t.Path("new")); }, false, nullptr},
    {"ExistingFile", [](WinTree& t) { t.MakeFile("new", "kept"); },
     [](WinTree& t) { return platform::CreateFolder(t.Path("new/")); }, false, nullptr},
    {"MissingParent", [](WinTree&) {},
     [](WinTree& t) { return platform::CreateFolder(t.Path("a/b")); }, false, nullptr},
    {"OnlySpaces", [](WinTree&) {}, [](WinTree&) { return platform::CreateFolder("   "); }, false,
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(CreateFolder, FaultTable, testing::ValuesIn(kCreateFolderCases), CaseName);

TEST(SameFileSystem, TellsOneVolumeFromAnother) {
    WinTree tree;
    const std::string a = tree.MakeFile("a.txt");
    const std::string folder = tree.MakeDir("dossier");
    EXPECT_TRUE(platform::SameFileSystem(a, folder));
    // Holds only where the test trees are made on drive C.
    EXPECT_TRUE(platform::SameFileSystem(tree.Root(), "C:\\"));
    // A path that does not exist, or an empty one, gives false: the answer is yes only when both
    // sides can be placed on a volume.
    EXPECT_FALSE(platform::SameFileSystem(a, tree.Path("absent")));
    EXPECT_FALSE(platform::SameFileSystem("", a));
    // The second volume is optional here: without it this one check is left out and the others
    // still count.
    if (const char* other = std::getenv("KV_TEST_OTHER_VOLUME")) {
        EXPECT_FALSE(platform::SameFileSystem(a, other));
    }
}

// A real second volume, mapped by the test runner (tools/wine-run.sh) to another file system.
class OtherVolume : public testing::Test {
protected:
    void SetUp() override {
        const char* volume = std::getenv("KV_TEST_OTHER_VOLUME");
        // A variable that is set but empty counts as no volume. A skip in SetUp also keeps the
        // test body from running, so the bodies can use there_ without checking it.
        if (volume == nullptr || *volume == '\0') {
            GTEST_SKIP() << "no second volume mapped for this test (KV_TEST_OTHER_VOLUME)";
        }
        there_ = std::make_unique<WinTree>(volume);
        // If both trees were on one file system, a move would be a plain rename and these tests
        // would pass without testing the copy.
        ASSERT_FALSE(platform::SameFileSystem(here_.Root(), there_->Root()));
    }

    WinTree here_;
    // A pointer because the volume's path is known only in SetUp; it stays null when the test is
    // skipped.
    std::unique_ptr<WinTree> there_;
};

TEST_F(OtherVolume, MovesFolderThereAndBack) {
    FolderToMove(here_);
    // Snapshot keys are relative to the folder taken, so this one can be compared with those of
    // the folder at its two later places.
    const Snapshot before = Take(here_.Path("src/"));
    const std::string away = there_->Path("src/");

    ASSERT_TRUE(platform::MovePath(here_.Path("src/"), away));
    EXPECT_EQ(platform::PathKind(here_.Path("src")), platform::kPathMissing);
    EXPECT_EQ(Take(away), before);

    ASSERT_TRUE(platform::MovePath(away, here_.Path("back/")));
    EXPECT_EQ(Take(here_.Path("back/")), before);
    // After the way back the other volume must be empty, with neither the folder nor any working
    // file left behind.
    EXPECT_EQ(Take(there_->Root()), Snapshot{});
}

TEST_F(OtherVolume, MovesReadOnlyFileAndKeepsItsAttribute) {
    here_.MakeFile("a.txt", "read only");
    MakeReadOnly(here_, "a.txt");
    // The whole root is taken, so the later comparison covers the file's name as well as what the
    // snapshot records of it.
    const Snapshot before = Take(here_.Root());

    ASSERT_TRUE(platform::MovePath(here_.Path("a.txt"), there_->Path("a.txt")));
    EXPECT_EQ(Take(here_.Root()), Snapshot{});
    EXPECT_EQ(Take(there_->Root()), before);
}

TEST_F(OtherVolume, NeverReplacesThere) {
    here_.MakeFile("a.txt", "moving");
    there_->MakeFile("a.txt", "staying");
    const Snapshot mine = Take(here_.Root());
    const Snapshot theirs = Take(there_->Root());

    EXPECT_FALSE(platform::MovePath(here_.Path("a.txt"), there_->Path("a.txt")));
    // Two empty folders of the same name lose nothing by merging, yet the move is refused all the
    // same.
    here_.MakeDir("dossier");
    there_->MakeDir("dossier");
    EXPECT_FALSE(platform::MovePath(here_.Path("dossier"), there_->Path("dossier")));
    // Only a.txt is compared, because the dossier folders were made after the snapshots and whole
    // trees would differ. The count shows a missing file as a plain failure before at() would
    // throw.
    EXPECT_EQ(Take(here_.Root()).count("a.txt"), 1u);
    EXPECT_EQ(Take(here_.Root()).at("a.txt"), mine.at("a.txt"));
    EXPECT_EQ(Take(there_->Root()).at("a.txt"), theirs.at("a.txt"));
}

TEST_F(OtherVolume, ReplacesThereWhenAsked) {
    here_.MakeFile("a.txt", "moving");
    there_->MakeFile("a.txt", "replaced");
    const Snapshot mine = Take(here_.Root());

    ASSERT_TRUE(platform::MovePathReplacing(here_.Path("a.txt"), there_->Path("a.txt")));
    EXPECT_EQ(Take(here_.Root()), Snapshot{});
    // The target must now equal the old source: a single a.txt with "moving", and nothing left of
    // the file it replaced.
    EXPECT_EQ(Take(there_->Root()), mine);
}

// The copy is complete, but the source cannot go: the copy goes instead, so the file is in
// one place only, as before.
TEST_F(OtherVolume, SourceInUseStaysAndLeavesNoCopy) {
    here_.MakeFile("big", kBig);
    // Read-only adds a step that has to be undone: the attribute stands in the way of deleting the
    // source, and the tree must still match its first snapshot after the failure.
    MakeReadOnly(here_, "big");
    const Snapshot mine = Take(here_.Root());
    {
        const HeldOpen inUse(here_.Path("big"), FILE_SHARE_READ);
        EXPECT_FALSE(platform::MovePath(here_.Path("big"), there_->Path("big")));
    }
    EXPECT_EQ(Take(here_.Root()), mine);
    EXPECT_EQ(Take(there_->Root()), Snapshot{});
}

// What is undone after a failure does not hide it: the first error is the one reported.
TEST_F(OtherVolume, SaysWhyAMoveThereFailed) {
    here_.MakeFile("a.txt", "moving");
    there_->MakeFile("a.txt", "staying");
    const int exists = platform::MovePathError(here_.Path("a.txt"), there_->Path("a.txt"));
    // Two codes are right, since Windows reports an existing target as ERROR_ALREADY_EXISTS from a
    // rename and as ERROR_FILE_EXISTS from a copy told not to overwrite.
    EXPECT_TRUE(exists == ERROR_ALREADY_EXISTS || exists == ERROR_FILE_EXISTS) << exists;
    // The refused move above left a.txt in place, so only the target's missing parent can cause
    // this failure.
    EXPECT_EQ(platform::MovePathError(here_.Path("a.txt"), there_->Path("absent/a.txt")),
              ERROR_PATH_NOT_FOUND);
    here_.MakeFile("big", kBig);
    {
        // The file can be read but not deleted, so the error arises after the copy. Removing that
        // copy then succeeds, and this must not turn the result into 0.
        const HeldOpen inUse(here_.Path("big"), FILE_SHARE_READ);
        EXPECT_EQ(platform::MovePathError(here_.Path("big"), there_->Path("big")),
                  ERROR_SHARING_VIOLATION);
    }
    FolderToMove(here_);
    {
        // Here the file cannot even be read, so the error arises in the middle of copying the
        // folder.
        const HeldOpen inUse(here_.Path("src/sub/big"), 0);
        EXPECT_EQ(platform::MovePathError(here_.Path("src"), there_->Path("src")),
                  ERROR_SHARING_VIOLATION);
    }
    there_->MakeDir("dossier");
    here_.MakeDir("dossier");
    EXPECT_EQ(platform::MovePathError(here_.Path("dossier"), there_->Path("dossier")),
              ERROR_ALREADY_EXISTS);
}

// A source on a case-sensitive file system (Wine's Z: drive, a Unix folder) may hold two names
// that differ only in case; no Windows volume can hold both. The second never takes the place
// of the first: it fails, stays at the source, and the folder holding it is not moved.
TEST_F(OtherVolume, NamesDifferingOnlyInCaseNeverTakeEachOthersPlace) {
    constexpr unsigned kWhole = platform::kTreeRecurse | platform::kTreeClearAttributes;
    struct Case {
        const char* name;
        std::function<bool(const std::string&, const std::string&)> act;
        bool existing;  // the target folder is there before
        bool oneKept;   // the target keeps one of each pair; otherwise it stays as it was
    };
    // The two moves to a new place must leave the target as it was. A merge into an existing
    // folder and both copies keep what they could transfer, yet they still report failure.
    const Case cases[] = {
        {"moved",
         [](const std::string& f, const std::string& t) { return platform::MovePath(f, t); }, false,
         false},
        {"moved by copy",
         [&](const std::string& f, const std::string& t) {
             return platform::MoveTreeByCopy(f, t, "*.*", kWhole);
         },
         false, false},
        {"moved by copy into an existing folder",
         [&](const std::string& f, const std::string& t) {
             return platform::MoveTreeByCopy(f, t, "*.*", kWhole);
         },
         true, true},
        {"copied",
         [&](const std::string& f, const std::string& t) {
             return platform::CopyTree(f, t, "*.*", kWhole);
         },
         false, true},
        {"copied into an existing folder",
         [&](const std::string& f, const std::string& t) {
             return platform::CopyTree(f, t, "*.*", kWhole);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinTree unix(kUnixRoot);
        // Checked before the root's path goes into the shell commands below.
        ASSERT_FALSE(unix.Root().empty());
        // The && stops everything after a failed cd, so the relative names that follow cannot be
        // made or read in another folder.
        const std::string source = "cd '" + UnixPathOf(unix.Root()) + "' && ";
        // Makes one pair of files and one pair of folders, each folder with its own a.txt. The
        // four contents differ, and printf adds no newline, so a later read shows exactly which
        // file was kept.
        if (!RunUnixShell(source +
                          "mkdir -p src/Sous src/sous && printf premier > src/Rapport.txt && "
                          "printf second > src/rapport.txt && printf un > src/Sous/a.txt && "
                          "printf deux > src/sous/a.txt")) {
            GTEST_SKIP() << "only Wine lets a Windows program make such names (a Unix shell)";
        }
        // A new tree on the other volume for each case, so what one case leaves in the target is
        // not there for the next.
        WinTree there(there_->Root());
        if (c.existing) {
            there.MakeFile("src/own.txt", "the target's own");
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

TEST_F(OtherVolume, FolderWithUnreadableFileIsNotMoved) {
    FolderToMove(here_);
    const Snapshot mine = Take(here_.Root());
    {
        // The handle must be closed before the snapshot that follows, because with a share mode of
        // 0 the file could not be read for it either.
        const HeldOpen inUse(here_.Path("src/sub/big"), 0);
        EXPECT_FALSE(platform::MovePath(here_.Path("src"), there_->Path("src")));
    }
    EXPECT_EQ(Take(here_.Root()), mine);
    // Whatever was copied before the held file was reached must have been removed again, folders
    // included.
    EXPECT_EQ(Take(there_->Root()), Snapshot{});
}

// A walk's batch of moves to the other volume: each move is done at once, the copy complete
// there and its source gone; the files after the first are copied without trying the rename
// again, and are refused all the same where a file of their name stands.
TEST_F(OtherVolume, BatchMovesEachFileThereAtOnce) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        here_.MakeFile(name, std::string("content of ") + name);
    }
    here_.MakeFile("taken.txt", "moving");
    there_->MakeFile("taken.txt", "staying");
    const Snapshot staying = Take(there_->Root());
    Snapshot moved = Take(here_.Root());
    moved.erase("taken.txt");
    // Still holds all four files. Taking out the three moved ones further down leaves taken.txt
    // alone, which is what the source should show.
    const Snapshot refused = Take(here_.Root());
    platform::MoveBatch batch;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        EXPECT_EQ(batch.Move(here_.Path(name), there_->Path(name), false, {}), 0) << name;
    }
    // Sent after three files have gone across, so the refusal is tested on the path that copies
    // without trying a rename.
    const int taken = batch.Move(here_.Path("taken.txt"), there_->Path("taken.txt"), false, {});
    EXPECT_TRUE(taken == ERROR_ALREADY_EXISTS || taken == ERROR_FILE_EXISTS) << taken;
    // Nothing may be left waiting in the batch, even after a refused move.
    EXPECT_TRUE(batch.Empty());

    Snapshot left = refused;
    for (const auto& [path, description] : moved) {
        left.erase(path);
    }
    EXPECT_EQ(Take(here_.Root()), left);
    Snapshot there = moved;
    // insert keeps existing keys, but none clash, as taken.txt was erased from moved. The union is
    // a.txt, b.txt, c.txt and the target's own taken.txt with "staying".
    there.insert(staying.begin(), staying.end());
    EXPECT_EQ(Take(there_->Root()), there);
}

}  // namespace
