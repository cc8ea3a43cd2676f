// Tree and file delete on both systems: a file that resists stays with the folders leading to
// it, read-only files go only when their marks may be cleared, links go as links, nothing
// outside the named folder is touched, and the root of a volume is never emptied.
#include <cstdlib>
#include <memory>

#include "files_fault_cases.h"
#include "platform/files.h"

#ifndef _WIN32
#include "support/test_volumes.h"
#endif

namespace {

using namespace files_test;

// Hidden by its dot on Linux, by its attribute on Windows.
const std::string kHiddenFolder = "del/.cach\xc3\xa9";

// A folder with read-only files at two levels, temporary files, a hidden subfolder and an empty
// one, and on Linux links that lead out of the tree and back up into it; beside it a folder
// that must stay, with a temporary file of its own.
void Tree(TempTree& t) {
    t.CreateFile("del/a.txt", "alpha");
    t.CreateFile("del/old.tmp", "temporary");
    MakeReadOnly(t.CreateFile("del/ro.txt", "read only"));
    t.CreateFile("del/sub/deep/b.txt", "beta");
    t.CreateFile("del/sub/deep/c.tmp", "temporary");
    MakeReadOnly(t.CreateFile("del/sub/deep/ro.bin", "read only too"));
    t.CreateFile(kHiddenFolder + "/l\xc3\xa0.txt", "hidden");
    MakeHidden(t.Path(kHiddenFolder));
    t.CreateDir("del/sub/empty");
    t.CreateFile("outside/secret", "stays");
    t.CreateFile("outside/old.tmp", "stays too");
#ifndef _WIN32
    Link(t.Path("outside"), t.Path("del/out"));
    Link(t.Path("outside/secret"), t.Path("del/sub/file-link"));
    Link("..", t.Path("del/sub/up"));
#endif
}

bool DeleteAll(TempTree& t) {
    return platform::DeleteTree(t.Path("del/"), "*.*", kBoth);
}

// Removes only the "del" branch from the expected snapshot. Everything under "outside" stays
// expected, which catches a delete that follows a link.
void Gone(Snapshot& s) {
    RemoveBranch(s, "del");
}

// Only `kept` stays, with every folder on its way.
std::function<void(Snapshot&)> AllBut(const std::string& kept) {
    // Captured by value, since the returned function runs long after the argument is gone.
    return [kept](Snapshot& s) {
        Snapshot left;
        // Walks up from the kept path while it still has a slash. For del/sub/deep/b.txt it saves
        // that file, del/sub/deep and del/sub, then stops at "del", which is added below.
        for (std::string path = kept; path.find('/') != std::string::npos;
             path = path.substr(0, path.rfind('/'))) {
            left[path] = s[path];
        }
        left["del"] = s["del"];
        Gone(s);
        // The entries had to be saved before Gone erased the branch; here they go back into what
        // is left.
        s.insert(left.begin(), left.end());
    };
}

const FaultCase kDeleteCases[] = {
    {"TreeDeletesEverything", Tree, DeleteAll, true, Gone},
    {"TreeKeepsFileInUseAndItsFolders", Tree,
     [](TempTree& t) {
         const InUse held(t.Path("del/sub/deep/b.txt"), InUse::Undeletable);
         return DeleteAll(t);
     },
     false, AllBut("del/sub/deep/b.txt")},
    {"TreeKeepsReadOnlyFilesWithoutClearing", Tree,
     [](TempTree& t) {
         return platform::DeleteTree(t.Path("del/"), "*.*", platform::kTreeRecurse);
     },
     false,
     [](Snapshot& s) {
         // AllBut drops del/ro.txt along with the rest, so its entry is taken from a copy made
         // beforehand.
         const Snapshot before = s;
         AllBut("del/sub/deep/ro.bin")(s);
         s["del/ro.txt"] = before.at("del/ro.txt");
     }},
    {"TreeWithoutRecursionKeepsSubfolders", Tree,
     [](TempTree& t) {
         return platform::DeleteTree(t.Path("del/"), "*.*", platform::kTreeClearAttributes);
     },
     false,
     [](Snapshot& s) {
         // A link to a folder (Linux) goes as a file does.
         for (const char* name : {"del/a.txt", "del/old.tmp", "del/ro.txt", "del/out"}) {
             s.erase(name);
         }
     }},
    // Letters of a pattern match without regard to case, on both systems.
    {"TreePatternDeletesMatchingFilesOnly", Tree,
     [](TempTree& t) { return platform::DeleteTree(t.Path("del/"), "*.TMP", kBoth); }, false,
     [](Snapshot& s) {
         s.erase("del/old.tmp");
         s.erase("del/sub/deep/c.tmp");
         // A folder with nothing left in it is removed even under a pattern, while sub/deep stays
         // because it still holds b.txt and ro.bin.
         s.erase("del/sub/empty");
     }},
    {"TreeMissing", Tree,
     [](TempTree& t) { return platform::DeleteTree(t.Path("none/"), "*.*", kBoth); }, false,
     nullptr},
    {"TreeGivenAFile", Tree,
     [](TempTree& t) { return platform::DeleteTree(t.Path("del/a.txt"), "*.*", kBoth); }, false,
     nullptr},

    {"FileDeleted", Tree,
     [](TempTree& t) { return platform::DeleteOneFile(t.Path("del/a.txt"), false); }, true,
     [](Snapshot& s) { s.erase("del/a.txt"); }},
    {"FileReadOnlyWithoutClearing", Tree,
     [](TempTree& t) { return platform::DeleteOneFile(t.Path("del/ro.txt"), false); }, false,
     nullptr},
    {"FileReadOnlyClearing", Tree,
     [](TempTree& t) { return platform::DeleteOneFile(t.Path("del/ro.txt"), true); }, true,
     [](Snapshot& s) { s.erase("del/ro.txt"); }},
    {"FileInUseKeepsClearedAttribute", Tree,
     [](TempTree& t) {
         const InUse held(t.Path("del/ro.txt"), InUse::Undeletable);
         return platform::DeleteOneFile(t.Path("del/ro.txt"), true);
     },
     false, [](Snapshot& s) { s["del/ro.txt"] = WithoutReadOnly(s["del/ro.txt"]); }},
    {"FileGivenAFolder", Tree,
     [](TempTree& t) { return platform::DeleteOneFile(t.Path("del/sub"), true); }, false, nullptr},
    {"FileMissing", Tree,
     [](TempTree& t) { return platform::DeleteOneFile(t.Path("del/none"), true); }, false, nullptr},

#ifdef _WIN32
    // A read-only folder is Windows' own: on Linux a folder's mode bits guard its entries, and
    // root, who runs the tests, passes them.
    {"TreeWithReadOnlyFolderWhenClearing",
     [](TempTree& t) {
         Tree(t);
         MakeReadOnly(t.Path("del/sub"));
     },
     DeleteAll, true, Gone},
    // Hidden is an attribute only here. Made hidden in the act, so that the snapshot before
    // shows the file plain: it ends plain again, its attributes cleared as for a file that stays.
    {"HiddenFileInUseKeepsClearedAttribute", Tree,
     [](TempTree& t) {
         MakeHidden(t.Path("del/a.txt"));
         const InUse held(t.Path("del/a.txt"), InUse::Undeletable);
         return platform::DeleteOneFile(t.Path("del/a.txt"), true);
     },
     false, nullptr},
#else
    // Links: a Windows program makes none without a privilege, and Wine none at all.
    {"TreeNamedThroughLinkRemovesOnlyLink",
     [](TempTree& t) {
         Tree(t);
         // The call names the link with a trailing slash, which normally resolves to the folder
         // behind it. Still only the link may go, and del must keep all its content.
         Link(t.Path("del"), t.Path("link"));
     },
     [](TempTree& t) { return platform::DeleteTree(t.Path("link/"), "*.*", kBoth); }, true,
     [](Snapshot& s) { s.erase("link"); }},
    {"FileLinkRemovedAsLink", Tree,
     [](TempTree& t) { return platform::DeleteOneFile(t.Path("del/sub/file-link"), false); }, true,
     [](Snapshot& s) { s.erase("del/sub/file-link"); }},
#endif
};

TEST_P(FaultTable, LeavesExactlyWhatItShould) {
    Run();
}

INSTANTIATE_TEST_SUITE_P(Delete, FaultTable, testing::ValuesIn(kDeleteCases), CaseName);

// The root of a volume of the test's own, which a panel showing the drive list would hand
// over: on Linux a memory file system mounted in the test's tree, on Windows the scratch drive
// the runner maps (tools/wine-run.sh); the system's real drives are never offered to the calls.
TEST(DeleteTree, NeverEmptiesAVolumeRoot) {
#ifdef _WIN32
    const char* drive = std::getenv("KV_TEST_SCRATCH_DRIVE");
    if (drive == nullptr || *drive == '\0') {
        GTEST_SKIP() << "no scratch drive mapped for this test (KV_TEST_SCRATCH_DRIVE)";
    }
    const std::string root = drive;
    TempTree elsewhere;
    TempTree tree(root);
    tree.CreateFile("on-the-volume.txt", "stays");
#else
    TempTree elsewhere;
    TempTree tree;
    const std::string root = tree.CreateDir("volume");
    const testing_support::MountedHere volume("", root, false);
    if (!volume.Mounted()) {
        GTEST_SKIP() << "mounting is not allowed here (needs root)";
    }
    tree.CreateFile("volume/on-the-volume.txt", "stays");
#endif
    const Snapshot before = Take(tree.Root());

    EXPECT_FALSE(platform::DeleteTree(root, "*.*", kBoth));
    EXPECT_FALSE(platform::TrashPath(root));
    EXPECT_FALSE(platform::MovePath(root, elsewhere.Path("moved/")));
#ifdef _WIN32
    EXPECT_FALSE(platform::DeleteTree(root.substr(0, 2), "*.*", kBoth)) << "without backslash";
    // "R:name" is relative to the drive's working folder, which is nothing the caller chose.
    EXPECT_FALSE(platform::DeleteTree(root.substr(0, 2) + tree.Root().substr(3), "*.*", kBoth));
#endif
    EXPECT_EQ(Take(tree.Root()), before);
    EXPECT_EQ(Take(elsewhere.Root()), Snapshot{});
}

#ifdef _WIN32

// Wine shows a Unix link to a file as a plain file, with no reparse point even on a handle
// opened on the link itself, and deletes or renames what it points to. Such a link is never
// followed: its delete fails and what it points to stays, in a folder delete and a move too.
// (On Windows every link is a reparse point, deleted as a link; on Linux the table above.)
TEST(HiddenLinks, AreNeverFollowed) {
    TempTree unix(kUnixRoot);
    ASSERT_TRUE(unix.Valid());
    const std::string here = "cd '" + UnixPathOf(unix.Root()) + "' && ";
    if (!RunUnixShell(here + "mkdir -p dossier/sous ailleurs/rep && printf secret > "
                             "ailleurs/secret.txt && printf garde > ailleurs/rep/x.txt && ln -s "
                             "../ailleurs/secret.txt dossier/lien.txt && ln -s ../../ailleurs/rep "
                             "dossier/sous/lien-rep && printf a > dossier/a.txt && printf ici > "
                             "dossier/sous/ici.txt && ln -s ici.txt dossier/sous/lien-ici.txt")) {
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
    // One that points beside itself, into its own folder, as well.
    EXPECT_FALSE(platform::DeleteOneFile(unix.Path("dossier/sous/lien-ici.txt"), true));
    EXPECT_TRUE(RunUnixShell(here + "test $(cat dossier/sous/ici.txt) = ici && test -L "
                                    "dossier/sous/lien-ici.txt"));

    EXPECT_FALSE(platform::DeleteTree(unix.Path("dossier/"), "*.*", kBoth));
    EXPECT_TRUE(RunUnixShell(here + untouched + " && test -L dossier/lien.txt"));

    if (const char* other = std::getenv("KV_TEST_OTHER_VOLUME")) {
        TempTree there(other);
        platform::MoveTreeByCopy(unix.Path("dossier/"), there.Path("dossier/"), "*.*", kBoth);
        EXPECT_FALSE(platform::MovePath(unix.Path("dossier/lien.txt"), there.Path("lien.txt")));
        EXPECT_TRUE(RunUnixShell(here + untouched + " && test -L dossier/lien.txt"));
    }
}

// A folder that another handle holds is only marked for deletion and stays, empty, until the
// handle goes: the delete says it failed rather than report the success the system reports.
// Only Windows keeps such a folder; Linux removes a folder whoever has it open.
TEST(DeleteTree, AFolderSomethingStillHoldsIsAFailure) {
    TempTree tree;
    tree.CreateFile("del/a.txt", "alpha");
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

#endif

}  // namespace
