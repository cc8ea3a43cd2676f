// Tree and file delete on Windows: a file that resists stays with the folders leading to it,
// read-only files go only when their attributes may be cleared, links go as links, and the
// content of a drive is never deleted as a tree.
#include <cstdlib>

#include "platform/files.h"
#include "win32/win_fault_cases.h"

namespace {

using namespace win_test;

constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;

// A folder with read-only files at two levels, a temporary file, a hidden subfolder and an
// empty one; beside it a folder that must stay.
void Tree(WinTree& t) {
    t.MakeFile("del/a.txt", "alpha");
    t.MakeFile("del/old.tmp", "temporary");
    t.MakeFile("del/ro.txt", "read only");
    MakeReadOnly(t, "del/ro.txt");
    t.MakeFile("del/sub/deep/b.txt", "beta");
    t.MakeFile("del/sub/deep/c.tmp", "temporary");
    t.MakeFile("del/sub/deep/ro.bin", "read only too");
    MakeReadOnly(t, "del/sub/deep/ro.bin");
    t.MakeFile("del/cach\xc3\xa9/l\xc3\xa0.txt", "in use");
    t.SetAttributes("del/cach\xc3\xa9", FILE_ATTRIBUTE_HIDDEN);
    t.MakeDir("del/sub/empty");
    t.MakeFile("outside/secret", "stays");
}

bool DeleteAll(WinTree& t) {
    return platform::DeleteTree(t.Path("del/"), "*.*", kBoth);
}

void Gone(Snapshot& s) {
    RemoveBranch(s, "del");
}

// Only `kept` stays, with every folder on its way.
std::function<void(Snapshot&)> AllBut(const std::string& kept) {
    return [kept](Snapshot& s) {
        Snapshot left;
        for (std::string path = kept; path.find('/') != std::string::npos;
             path = path.substr(0, path.rfind('/'))) {
            left[path] = s[path];
        }
        left["del"] = s["del"];
        Gone(s);
        s.insert(left.begin(), left.end());
    };
}

const FaultCase kDeleteCases[] = {
    {"TreeDeletesEverything", Tree, DeleteAll, true, Gone},
    {"TreeWithReadOnlyFolderWhenClearing",
     [](WinTree& t) {
         Tree(t);
         t.SetAttributes("del/sub", FILE_ATTRIBUTE_READONLY);
     },
     DeleteAll, true, Gone},
    {"TreeKeepsFileInUseAndItsFolders", Tree,
     [](WinTree& t) {
         const HeldOpen inUse(t.Path("del/sub/deep/b.txt"), FILE_SHARE_READ);
         return DeleteAll(t);
     },
     false, AllBut("del/sub/deep/b.txt")},
    {"TreeKeepsReadOnlyFilesWithoutClearing", Tree,
     [](WinTree& t) { return platform::DeleteTree(t.Path("del/"), "*.*", platform::kTreeRecurse); },
     false,
     [](Snapshot& s) {
         const Snapshot before = s;
         AllBut("del/sub/deep/ro.bin")(s);
         s["del/ro.txt"] = before.at("del/ro.txt");
     }},
    {"TreeWithoutRecursionKeepsSubfolders", Tree,
     [](WinTree& t) {
         return platform::DeleteTree(t.Path("del/"), "*.*", platform::kTreeClearAttributes);
     },
     false,
     [](Snapshot& s) {
         for (const char* name : {"del/a.txt", "del/old.tmp", "del/ro.txt"}) {
             s.erase(name);
         }
     }},
    {"TreePatternDeletesMatchingFilesOnly", Tree,
     [](WinTree& t) { return platform::DeleteTree(t.Path("del/"), "*.TMP", kBoth); }, false,
     [](Snapshot& s) {
         s.erase("del/old.tmp");
         s.erase("del/sub/deep/c.tmp");
         s.erase("del/sub/empty");
     }},
    {"TreeMissing", Tree,
     [](WinTree& t) { return platform::DeleteTree(t.Path("none/"), "*.*", kBoth); }, false,
     nullptr},
    {"TreeGivenAFile", Tree,
     [](WinTree& t) { return platform::DeleteTree(t.Path("del/a.txt"), "*.*", kBoth); }, false,
     nullptr},

    {"FileDeleted", Tree,
     [](WinTree& t) { return platform::DeleteOneFile(t.Path("del/a.txt"), false); }, true,
     [](Snapshot& s) { s.erase("del/a.txt"); }},
    {"FileReadOnlyWithoutClearing", Tree,
     [](WinTree& t) { return platform::DeleteOneFile(t.Path("del/ro.txt"), false); }, false,
     nullptr},
    {"FileReadOnlyClearing", Tree,
     [](WinTree& t) { return platform::DeleteOneFile(t.Path("del/ro.txt"), true); }, true,
     [](Snapshot& s) { s.erase("del/ro.txt"); }},
    {"FileInUseKeepsClearedAttribute", Tree,
     [](WinTree& t) {
         const HeldOpen inUse(t.Path("del/ro.txt"), FILE_SHARE_READ);
         return platform::DeleteOneFile(t.Path("del/ro.txt"), true);
     },
     false, [](Snapshot& s) { s["del/ro.txt"].replace(0, 7, "file --"); }},
    // Made hidden here, so that the snapshot before shows it plain: it ends plain again.
    {"HiddenFileInUseKeepsClearedAttribute", Tree,
     [](WinTree& t) {
         t.SetAttributes("del/a.txt", FILE_ATTRIBUTE_HIDDEN);
         const HeldOpen inUse(t.Path("del/a.txt"), FILE_SHARE_READ);
         return platform::DeleteOneFile(t.Path("del/a.txt"), true);
     },
     false, nullptr},
    {"FileGivenAFolder", Tree,
     [](WinTree& t) { return platform::DeleteOneFile(t.Path("del/sub"), true); }, false, nullptr},
    {"FileMissing", Tree,
     [](WinTree& t) { return platform::DeleteOneFile(t.Path("del/none"), true); }, false, nullptr},
};

TEST_P(FaultTable, LeavesExactlyWhatItShould) {
    Run();
}

INSTANTIATE_TEST_SUITE_P(Delete, FaultTable, testing::ValuesIn(kDeleteCases), CaseName);

// What a panel showing the drive list would hand over. The test runner maps a drive of its
// own for this (tools/wine-run.sh); the system's real drives are never offered to the call.
TEST(DeleteTree, NeverEmptiesADriveRoot) {
    const char* drive = std::getenv("KV_TEST_SCRATCH_DRIVE");
    if (drive == nullptr || *drive == '\0') {
        GTEST_SKIP() << "no scratch drive mapped for this test (KV_TEST_SCRATCH_DRIVE)";
    }
    WinTree tree(drive);
    tree.MakeFile("on-the-drive.txt", "stays");
    const std::string root = drive;

    EXPECT_FALSE(platform::DeleteTree(root, "*.*", kBoth));
    EXPECT_FALSE(platform::DeleteTree(root.substr(0, 2), "*.*", kBoth)) << "without backslash";
    // "R:name" is relative to the drive's working folder, which is nothing the caller chose.
    EXPECT_FALSE(platform::DeleteTree(root.substr(0, 2) + tree.Root().substr(3), "*.*", kBoth));
    EXPECT_FALSE(platform::TrashPath(root));
    EXPECT_FALSE(platform::MovePath(root, tree.Path("moved/")));
    EXPECT_EQ(tree.Read("on-the-drive.txt"), "stays");
}

// Wine shows a Unix link to a file as a plain file, with no reparse point even on a handle
// opened on the link itself, and deletes or renames what it points to. Such a link is never
// followed: its delete fails and what it points to stays, in a folder delete and a move too.
// (On Windows every link is a reparse point, deleted as a link: files_copy_win32_test.)
TEST(HiddenLinks, AreNeverFollowed) {
    WinTree unix(kUnixRoot);
    ASSERT_FALSE(unix.Root().empty());
    const std::string here = "cd '" + UnixPathOf(unix.Root()) + "' && ";
    if (!RunUnixShell(here + "mkdir -p dossier/sous ailleurs/rep && printf secret > "
                             "ailleurs/secret.txt && printf garde > ailleurs/rep/x.txt && ln -s "
                             "../ailleurs/secret.txt dossier/lien.txt && ln -s ../../ailleurs/rep "
                             "dossier/sous/lien-rep && printf a > dossier/a.txt")) {
        GTEST_SKIP() << "only Wine lets a Windows program make a Unix link (a Unix shell)";
    }
    const std::string untouched =
        "test $(cat ailleurs/secret.txt) = secret && test $(cat "
        "ailleurs/rep/x.txt) = garde";
    // What Wine shows: a plain file.
    const DWORD attributes = GetFileAttributesW(ToWide(unix.Path("dossier/lien.txt")).c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY), 0u);

    EXPECT_FALSE(platform::DeleteOneFile(unix.Path("dossier/lien.txt"), true));
    EXPECT_TRUE(RunUnixShell(here + untouched + " && test -L dossier/lien.txt"));

    EXPECT_FALSE(platform::DeleteTree(unix.Path("dossier/"), "*.*", kBoth));
    EXPECT_TRUE(RunUnixShell(here + untouched + " && test -L dossier/lien.txt"));

    if (const char* other = std::getenv("KV_TEST_OTHER_VOLUME")) {
        WinTree there(other);
        platform::MoveTreeByCopy(unix.Path("dossier/"), there.Path("dossier/"), "*.*", kBoth);
        EXPECT_FALSE(platform::MovePath(unix.Path("dossier/lien.txt"), there.Path("lien.txt")));
        EXPECT_TRUE(RunUnixShell(here + untouched + " && test -L dossier/lien.txt"));
    }
}

}  // namespace

// A folder that another handle holds is only marked for deletion and stays, empty, until the
// handle goes: the delete says it failed rather than report the success the system reports.
TEST(DeleteTree, AFolderSomethingStillHoldsIsAFailure) {
    WinTree tree;
    tree.MakeFile("del/a.txt", "alpha");
    const HANDLE holder = CreateFileW(ToWide(tree.Path("del")).c_str(), FILE_LIST_DIRECTORY,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const int error = platform::DeleteTreeError(tree.Path("del/"), "*.*", kBoth);
    const bool stayed = tree.Exists("del");
    CloseHandle(holder);
    EXPECT_EQ(error != 0, stayed) << "a failure exactly when the folder stayed";
    EXPECT_FALSE(tree.Exists("del/a.txt"));
}
