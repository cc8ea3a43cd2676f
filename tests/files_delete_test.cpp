// Tree and file delete: links are removed as links, a file that resists stays with the
// folders leading to it, and nothing outside the named folder is touched.
#include <sys/mount.h>
#include <sys/stat.h>

#include "files_fault_cases.h"
#include "platform/files.h"

namespace {

using namespace files_test;

// A folder with read-only files at two levels, a temporary file, an empty subfolder and links
// that lead out of the tree and back up into it; beside it a folder that must stay.
void Tree(TempTree& t) {
    t.CreateFile("del/a.txt", "alpha");
    t.CreateFile("del/old.tmp", "temporary");
    // One read-only file at the top and one in sub/deep show whether clearing the attribute also
    // works below the first level.
    MakeReadOnly(t.CreateFile("del/ro.txt", "read only"));
    t.CreateFile("del/sub/deep/b.txt", "beta");
    t.CreateFile("del/sub/deep/c.tmp", "temporary");
    MakeReadOnly(t.CreateFile("del/sub/deep/ro.bin", "read only too"));
    t.CreateDir("del/sub/empty");
    t.CreateFile("outside/secret", "stays");
    // It matches the "*.tmp" pattern too, so a pattern delete that went through the link del/out
    // would remove it and be noticed.
    t.CreateFile("outside/old.tmp", "stays too");
    Link(t.Path("outside"), t.Path("del/out"));
    Link(t.Path("outside/secret"), t.Path("del/sub/file-link"));
    // From del/sub this leads back to del, so following it would walk the same tree again.
    Link("..", t.Path("del/sub/up"));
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

void RemoveWriteBitCleared(Snapshot& s, const std::string& path) {
    // An entry starts with its kind and mode in eight characters. Only those change, so the rest
    // of the entry must still match.
    s[path].replace(0, 8, "file 644");
}

const FaultCase kDeleteCases[] = {
    {"TreeDeletesEverything", Tree, DeleteAll, true, Gone},
    {"TreeNamedThroughLinkRemovesOnlyLink",
     [](TempTree& t) {
         Tree(t);
         // The call names the link with a trailing slash, which normally resolves to the folder
         // behind it. Still only the link may go, and del must keep all its content.
         Link(t.Path("del"), t.Path("link"));
     },
     [](TempTree& t) { return platform::DeleteTree(t.Path("link/"), "*.*", kBoth); }, true,
     [](Snapshot& s) { s.erase("link"); }},
    {"TreeKeepsLockedFileAndItsFolders", Tree,
     [](TempTree& t) {
         // The folders above the locked file cannot be removed while it is there, but everything
         // beside them must go.
         FailNext(Fault::Remove, t.Path("del/sub/deep/b.txt"), 1, EBUSY);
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
         // del/out goes with the files although it points to a folder. The subfolder keeps del
         // from being removed, so the result is false, unlike a copy without recursion.
         for (const char* name : {"del/a.txt", "del/old.tmp", "del/ro.txt", "del/out"}) {
             s.erase(name);
         }
     }},
    {"TreePatternDeletesMatchingFilesOnly", Tree,
     [](TempTree& t) { return platform::DeleteTree(t.Path("del/"), "*.tmp", kBoth); }, false,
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
    {"FileLockedKeepsClearedAttribute", Tree,
     [](TempTree& t) {
         // The attribute is cleared before the removal is tried, so when the removal fails the
         // file stays behind, now writable.
         FailNext(Fault::Remove, t.Path("del/ro.txt"), 1, EBUSY);
         return platform::DeleteOneFile(t.Path("del/ro.txt"), true);
     },
     false, [](Snapshot& s) { RemoveWriteBitCleared(s, "del/ro.txt"); }},
    {"FileLinkRemovedAsLink", Tree,
     [](TempTree& t) { return platform::DeleteOneFile(t.Path("del/sub/file-link"), false); }, true,
     [](Snapshot& s) { s.erase("del/sub/file-link"); }},
    {"FileGivenAFolder", Tree,
     [](TempTree& t) { return platform::DeleteOneFile(t.Path("del/sub"), true); }, false, nullptr},
    {"FileMissing", Tree,
     [](TempTree& t) { return platform::DeleteOneFile(t.Path("del/none"), true); }, false, nullptr},
};

TEST_P(FaultTable, LeavesExactlyWhatItShould) {
    Run();
}

INSTANTIATE_TEST_SUITE_P(Delete, FaultTable, testing::ValuesIn(kDeleteCases), CaseName);

// The root of a mounted volume is what a panel showing the drive list would hand over.
TEST(DeleteTree, NeverEmptiesAVolumeRoot) {
    TempTree tree;
    const std::string mountPoint = tree.CreateDir("volume");
    // Mounting usually needs root rights, so without them the test is skipped and not failed.
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "mounting is not allowed here";
    }
    // Created after the mount, so it lies on the volume and not in the folder hidden beneath it.
    tree.CreateFile("volume/file", "on the volume");

    // EXPECT and not ASSERT, so that a failure here still reaches the unmount at the end.
    EXPECT_FALSE(platform::DeleteTree(mountPoint, "*.*", kBoth));
    EXPECT_EQ(tree.Read("volume/file"), "on the volume");
    umount(mountPoint.c_str());
}

}  // namespace
