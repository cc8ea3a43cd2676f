// Failures keep their cause: each service tells the system's error number of what went wrong,
// the same one a user would need to understand it (in use, read-only, no such folder...).
#include "files_fault_cases.h"
#include "platform/files.h"

namespace {

using namespace files_test;

// Runs a table of failing file operations and checks that each returns the exact errno value of
// its cause. For every case the test builds a fresh tree with the same few files, lets the case
// act on it, compares the number and drops the planned faults. Many failures come from real states
// of the tree: a read-only file, a folder in the way, a missing path. Those a test can't easily
// stage, such as a busy file or a failing disk, are planned with FailNext just before the call,
// under the path it will touch.
void Files(TempTree& t) {
    t.CreateFile("src/a.txt", "alpha");
    t.CreateFile("src/sub/b.txt", "beta");
    MakeReadOnly(t.CreateFile("dst/ro.txt", "read only"));
    // Makes dst/a.txt a folder bearing the name of the file src/a.txt, so both a single copy to
    // that path and a tree copy of src/ over dst/ run into it.
    t.CreateFile("dst/a.txt/inside", "a folder in the way");
}

struct ErrorCase {
    const char* name;
    // Called once the tree is filled. It may add files or plan faults first, and returns the
    // service's own number, where 0 means success.
    std::function<int(TempTree&)> act;
    int expected;
};

TEST(FailureCause, IsTheSystemsErrorNumber) {
    const ErrorCase cases[] = {
        {"copy onto a read-only file",
         [](TempTree& t) {
             return platform::CopyOneFileError(t.Path("src/a.txt"), t.Path("dst/ro.txt"));
         },
         EACCES},
        {"copy onto a folder",
         [](TempTree& t) {
             return platform::CopyOneFileError(t.Path("src/a.txt"), t.Path("dst/a.txt"));
         },
         EISDIR},
        {"copy of a missing file",
         [](TempTree& t) {
             return platform::CopyOneFileError(t.Path("src/none"), t.Path("dst/none"));
         },
         ENOENT},
        {"copy of a file in use",
         [](TempTree& t) {
             // The copy must hand back this planned number itself, not a general failure code.
             FailNext(Fault::Open, t.Path("src/a.txt"), 1, EBUSY);
             return platform::CopyOneFileError(t.Path("src/a.txt"), t.Path("dst/b.txt"));
         },
         EBUSY},
        {"copy from a failing disk",
         [](TempTree& t) {
             // Here the source opens normally and the error comes while reading, so the cause has
             // to survive whatever the copy does to give up halfway.
             FailNext(Fault::Read, t.Path("src/a.txt"), 1, EIO);
             return platform::CopyOneFileError(t.Path("src/a.txt"), t.Path("dst/b.txt"));
         },
         EIO},
        {"tree copy into a missing folder",
         [](TempTree& t) {
             return platform::CopyTreeError(t.Path("src/"), t.Path("none/src/"), "*.*", kBoth);
         },
         ENOENT},
        {"tree copy into itself",
         [](TempTree& t) {
             // The target lies inside the source: src/sub/src/ is below src/, so a walk could meet
             // its own output.
             return platform::CopyTreeError(t.Path("src/"), t.Path("src/sub/src/"), "*.*", kBoth);
         },
         EINVAL},
        {"tree copy with a file in use",
         [](TempTree& t) {
             // The busy file sits one folder down, so its number has to come up through the
             // recursion that kBoth asks for.
             FailNext(Fault::Open, t.Path("src/sub/b.txt"), 1, EBUSY);
             return platform::CopyTreeError(t.Path("src/"), t.Path("dst/src/"), "*.*", kBoth);
         },
         EBUSY},
        {"tree copy with a folder in the way",
         [](TempTree& t) {
             // Only a.txt collides: src/a.txt would become dst/a.txt, which is a folder, while
             // dst/sub doesn't exist yet.
             return platform::CopyTreeError(t.Path("src/"), t.Path("dst/"), "*.*", kBoth);
         },
         EISDIR},
        {"tree copy with a file where a folder goes",
         [](TempTree& t) {
             // The reverse collision: src/sub is a folder, but its place in the target is taken by
             // a file, hence ENOTDIR instead of EISDIR.
             t.CreateFile("dst/src/sub", "a file");
             return platform::CopyTreeError(t.Path("src/"), t.Path("dst/src/"), "*.*", kBoth);
         },
         ENOTDIR},
        {"move by copy with a file in use",
         [](TempTree& t) {
             FailNext(Fault::Open, t.Path("src/sub/b.txt"), 1, EBUSY);
             return platform::MoveTreeByCopyError(t.Path("src/"), t.Path("dst/src/"), "*.*", kBoth);
         },
         EBUSY},
        {"tree delete with a file in use",
         [](TempTree& t) {
             FailNext(Fault::Remove, t.Path("src/sub/b.txt"), 1, EBUSY);
             return platform::DeleteTreeError(t.Path("src/"), "*.*", kBoth);
         },
         EBUSY},
        {"tree delete of a missing folder",
         [](TempTree& t) { return platform::DeleteTreeError(t.Path("none/"), "*.*", kBoth); },
         ENOENT},
        {"tree delete of a file",
         [](TempTree& t) { return platform::DeleteTreeError(t.Path("src/a.txt"), "*.*", kBoth); },
         ENOTDIR},
        {"delete of a read-only file without clearing",
         [](TempTree& t) { return platform::DeleteOneFileError(t.Path("dst/ro.txt"), false); },
         EACCES},
        {"delete of a folder as a file",
         [](TempTree& t) { return platform::DeleteOneFileError(t.Path("src/sub"), true); }, EISDIR},
        {"move onto an existing file",
         [](TempTree& t) {
             // Created here and not in Files(), because other cases need dst/b.txt to be free as a
             // target.
             t.CreateFile("dst/b.txt", "there");
             return platform::MovePathError(t.Path("src/a.txt"), t.Path("dst/b.txt"));
         },
         EEXIST},
        {"move of a missing file",
         [](TempTree& t) { return platform::MovePathError(t.Path("none"), t.Path("dst/none")); },
         ENOENT},
        {"replacing move onto a read-only file",
         [](TempTree& t) {
             // An existing target is no obstacle to this variant, so the answer is EACCES from the
             // read-only file, where a plain move would give EEXIST.
             return platform::MovePathReplacingError(t.Path("src/a.txt"), t.Path("dst/ro.txt"));
         },
         EACCES},
        {"move to another volume of a file in use",
         [](TempTree& t) {
             // Two faults in sequence: the first makes the move believe the target is on another
             // volume, the second makes removing the source fail. The expected EBUSY shows that
             // EXDEV is handled on the way and not reported.
             FailNext(Fault::CrossDevice, t.Path("src/a.txt"), 1, EXDEV);
             FailNext(Fault::Remove, t.Path("src/a.txt"), 1, EBUSY);
             return platform::MovePathError(t.Path("src/a.txt"), t.Path("dst/b.txt"));
         },
         EBUSY},
        {"kind of a missing item",
         [](TempTree& t) { return platform::PathKindError(t.Path("none")); }, ENOENT},
        {"kind of an item below a file",
         [](TempTree& t) { return platform::PathKindError(t.Path("src/a.txt/x")); }, ENOTDIR},
        {"kind of an existing item",
         [](TempTree& t) { return platform::PathKindError(t.Path("src/a.txt")); }, 0},
        {"new folder over an existing one",
         [](TempTree& t) { return platform::CreateFolderError(t.Path("src/sub")); }, EEXIST},
        {"new folder in a missing folder",
         [](TempTree& t) { return platform::CreateFolderError(t.Path("none/new")); }, ENOENT},
        {"trash of a missing item",
         [](TempTree& t) { return platform::TrashPathError(t.Path("none")); }, ENOENT},
        {"trash of a relative path", [](TempTree&) { return platform::TrashPathError("src"); },
         EINVAL},
        {"profile that is a folder",
         [](TempTree& t) {
             int file = 0;
             const int error = platform::OpenTextFileExclusiveError(t.Path("src/sub"), file);
             // A failed open must leave the output at 0. If it was touched, -1 is returned, which
             // matches no expected value and fails the case.
             return file == 0 ? error : -1;
         },
         EISDIR},
        {"missing profile",
         [](TempTree& t) {
             int file = 0;
             return platform::OpenTextFileExclusiveError(t.Path("none.ini"), file);
         },
         ENOENT},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, since cases move, delete or add files and would otherwise
        // change what the next one finds.
        TempTree tree;
        Files(tree);
        // EXPECT and not ASSERT: a mismatch is reported under the case's name, and the loop still
        // clears the faults and runs the remaining cases.
        EXPECT_EQ(c.act(tree), c.expected);
        // This test doesn't use the FaultTable fixture, whose TearDown clears faults, so it does
        // so itself. A fault that a case planned but never reached would otherwise stay armed.
        platform::fault_injection::ClearFaults();
    }
}

}  // namespace
