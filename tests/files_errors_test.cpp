// Failures keep their cause, on both systems: each service tells the system's own code of what
// went wrong (errno on Linux, the system error code on Windows), the same one a user would
// need to understand it (in use, read-only, no such folder...), the first one met.
#include "files_fault_cases.h"
#include "platform/files.h"

namespace {

using namespace files_test;

// Builds the same starting tree for each case. The cases also count on what is left out: "none",
// "copie", "ailleurs", "dst/none" and "dst/b.txt" must stay absent, or the missing-item cases and
// the plain copies would meet something else.
void Files(TempTree& t) {
    t.CreateFile("src/a.txt", "alpha");
    t.CreateFile("src/sub/b.txt", "beta");
    MakeReadOnly(t.CreateFile("dst/ro.txt", "read only"));
    // Makes dst/a.txt a folder bearing the name of the file src/a.txt, so a copy of that file, or
    // of the whole of src/, into dst/ collides with it.
    t.CreateFile("dst/a.txt/inside", "a folder in the way");
}

struct ErrorCase {
    const char* name;
    // Runs one operation and hands back its code, 0 for success. Some cases return -1 when a side
    // condition fails; no row expects -1, so that fails the test.
    std::function<int(TempTree&)> act;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Each name becomes part of a test name, so it must be unique in the table and hold only letters,
// digits and underscores.
const ErrorCase kErrorCases[] = {
    {"CopyOntoReadOnlyFile",
     [](TempTree& t) {
         return platform::CopyOneFileError(t.Path("src/a.txt"), t.Path("dst/ro.txt"));
     },
     BY_SYSTEM(EACCES, ERROR_ACCESS_DENIED)},
    {"CopyOfMissingFile",
     [](TempTree& t) { return platform::CopyOneFileError(t.Path("src/none"), t.Path("dst/none")); },
     BY_SYSTEM(ENOENT, ERROR_FILE_NOT_FOUND)},
    {"CopyOfFileInUse",
     [](TempTree& t) {
         // Must be a named object: on Windows a temporary would close its handle at the end of
         // this statement, before the copy starts. On Linux it arms a failure of the next open of
         // this path.
         const InUse held(t.Path("src/a.txt"), InUse::Unreadable);
         return platform::CopyOneFileError(t.Path("src/a.txt"), t.Path("dst/b.txt"));
     },
     BY_SYSTEM(EBUSY, ERROR_SHARING_VIOLATION)},
    {"Copy",
     [](TempTree& t) {
         return platform::CopyOneFileError(t.Path("src/a.txt"), t.Path("dst/b.txt"));
     },
     0},
    {"CopyTreeOfMissingFolder",
     [](TempTree& t) {
         return platform::CopyTreeError(t.Path("none/"), t.Path("copie/"), "*.*", kBoth);
     },
     BY_SYSTEM(ENOENT, ERROR_PATH_NOT_FOUND)},
    {"CopyTreeIntoMissingFolder",
     [](TempTree& t) {
         // Here the parent of the destination is missing, not just its last folder: "dst/src/" and
         // "ailleurs/" in other cases are absent too, but their parents exist.
         return platform::CopyTreeError(t.Path("src/"), t.Path("none/src/"), "*.*", kBoth);
     },
     BY_SYSTEM(ENOENT, ERROR_PATH_NOT_FOUND)},
    {"CopyTreeWithFileInUse",
     [](TempTree& t) {
         // The busy file lies one level down, so its code has to come back up through the
         // recursion unchanged.
         const InUse held(t.Path("src/sub/b.txt"), InUse::Unreadable);
         return platform::CopyTreeError(t.Path("src/"), t.Path("dst/src/"), "*.*", kBoth);
     },
     BY_SYSTEM(EBUSY, ERROR_SHARING_VIOLATION)},
    {"MoveTreeByCopyWithFileInUse",
     [](TempTree& t) {
         // On Linux the planned failure is on opening, so it strikes the copying half of the move
         // and not the removal of the source.
         const InUse held(t.Path("src/sub/b.txt"), InUse::Unreadable);
         return platform::MoveTreeByCopyError(t.Path("src/"), t.Path("dst/src/"), "*.*", kBoth);
     },
     BY_SYSTEM(EBUSY, ERROR_SHARING_VIOLATION)},
    {"MoveTreeByCopy",
     [](TempTree& t) {
         return platform::MoveTreeByCopyError(t.Path("src/"), t.Path("ailleurs/"), "*.*", kBoth);
     },
     0},
    {"DeleteTreeWithFileInUse",
     [](TempTree& t) {
         const InUse held(t.Path("src/sub/b.txt"), InUse::Undeletable);
         return platform::DeleteTreeError(t.Path("src/"), "*.*", kBoth);
     },
     BY_SYSTEM(EBUSY, ERROR_SHARING_VIOLATION)},
    {"DeleteMissingFile",
     [](TempTree& t) { return platform::DeleteOneFileError(t.Path("src/none"), true); },
     BY_SYSTEM(ENOENT, ERROR_FILE_NOT_FOUND)},
    {"DeleteFolderAsFile",
     [](TempTree& t) { return platform::DeleteOneFileError(t.Path("src/sub"), true); },
     BY_SYSTEM(EISDIR, ERROR_ACCESS_DENIED)},
    {"MoveOntoExistingFile",
     [](TempTree& t) {
         // Made here and not in Files, because other cases copy or move to dst/b.txt and need that
         // name free.
         t.CreateFile("dst/b.txt", "there");
         return platform::MovePathError(t.Path("src/a.txt"), t.Path("dst/b.txt"));
     },
     BY_SYSTEM(EEXIST, ERROR_ALREADY_EXISTS)},
    {"ReplaceReadOnlyFile",
     [](TempTree& t) {
         // On Linux a plain rename would replace a read-only file, since only the folder's
         // permissions count; EACCES therefore depends on the service looking at the target
         // itself.
         return platform::MovePathReplacingError(t.Path("src/a.txt"), t.Path("dst/ro.txt"));
     },
     BY_SYSTEM(EACCES, ERROR_ACCESS_DENIED)},
    {"KindOfMissingItem", [](TempTree& t) { return platform::PathKindError(t.Path("none")); },
     BY_SYSTEM(ENOENT, ERROR_FILE_NOT_FOUND)},
    {"KindOfItemInMissingFolder",
     [](TempTree& t) { return platform::PathKindError(t.Path("none/a.txt")); },
     BY_SYSTEM(ENOENT, ERROR_PATH_NOT_FOUND)},
    {"KindOfExistingItem", [](TempTree& t) { return platform::PathKindError(t.Path("src/a.txt")); },
     0},
    {"ExistingFolderCreated",
     [](TempTree& t) { return platform::CreateFolderError(t.Path("src/sub")); },
     BY_SYSTEM(EEXIST, ERROR_ALREADY_EXISTS)},
    {"FolderCreatedInMissingFolder",
     [](TempTree& t) { return platform::CreateFolderError(t.Path("none/new")); },
     BY_SYSTEM(ENOENT, ERROR_PATH_NOT_FOUND)},
    {"MissingItemRecycled", [](TempTree& t) { return platform::TrashPathError(t.Path("none")); },
     BY_SYSTEM(ENOENT, ERROR_FILE_NOT_FOUND)},
    {"RelativePathRecycled", [](TempTree&) { return platform::TrashPathError("src"); },
     BY_SYSTEM(EINVAL, ERROR_INVALID_NAME)},

    // A profile another program has open, whatever it lets others do, is never read.
    {"ProfileHeldOpen",
     [](TempTree& t) {
         const InUse held(t.Path("src/a.txt"), InUse::OnlyOpen);
         int file = 0;
         const int error = platform::OpenTextFileExclusiveError(t.Path("src/a.txt"), file);
         // A failed open must also leave `file` at 0. With EBUSY and `file` still 0 the case
         // returns EBUSY and passes; with any other value in `file` it returns -1 and fails.
         return file == 0 ? error : -1;
     },
     BY_SYSTEM(EBUSY, ERROR_SHARING_VIOLATION)},
    {"CopyOntoFolder",
     [](TempTree& t) {
         return platform::CopyOneFileError(t.Path("src/a.txt"), t.Path("dst/a.txt"));
     },
     BY_SYSTEM(EISDIR, ERROR_ACCESS_DENIED)},
    {"CopyTreeIntoItself",
     [](TempTree& t) {
         // The destination lies inside the source, where a copy could go on to meet its own
         // output.
         return platform::CopyTreeError(t.Path("src/"), t.Path("src/sub/src/"), "*.*", kBoth);
     },
     BY_SYSTEM(EINVAL, ERROR_INVALID_PARAMETER)},
    {"CopyTreeWithFolderInTheWay",
     [](TempTree& t) {
         return platform::CopyTreeError(t.Path("src/"), t.Path("dst/"), "*.*", kBoth);
     },
     BY_SYSTEM(EISDIR, ERROR_ACCESS_DENIED)},
    {"CopyTreeWithFileWhereAFolderGoes",
     [](TempTree& t) {
         // The reverse collision: a file holds the name that the subfolder src/sub needs at the
         // destination.
         t.CreateFile("dst/src/sub", "a file");
         return platform::CopyTreeError(t.Path("src/"), t.Path("dst/src/"), "*.*", kBoth);
     },
     BY_SYSTEM(ENOTDIR, ERROR_ALREADY_EXISTS)},
    {"DeleteTreeOfMissingFolder",
     [](TempTree& t) { return platform::DeleteTreeError(t.Path("none/"), "*.*", kBoth); },
     BY_SYSTEM(ENOENT, ERROR_PATH_NOT_FOUND)},
    {"DeleteTreeOfFile",
     [](TempTree& t) { return platform::DeleteTreeError(t.Path("src/a.txt"), "*.*", kBoth); },
     BY_SYSTEM(ENOTDIR, ERROR_DIRECTORY)},
    {"DeleteReadOnlyFileWithoutClearing",
     [](TempTree& t) { return platform::DeleteOneFileError(t.Path("dst/ro.txt"), false); },
     BY_SYSTEM(EACCES, ERROR_ACCESS_DENIED)},
    {"MoveOfMissingFile",
     [](TempTree& t) { return platform::MovePathError(t.Path("none"), t.Path("dst/none")); },
     BY_SYSTEM(ENOENT, ERROR_FILE_NOT_FOUND)},
    {"KindOfItemBelowFile",
     [](TempTree& t) { return platform::PathKindError(t.Path("src/a.txt/x")); },
     BY_SYSTEM(ENOTDIR, ERROR_PATH_NOT_FOUND)},
    {"ProfileThatIsAFolder",
     [](TempTree& t) {
         int file = 0;
         const int error = platform::OpenTextFileExclusiveError(t.Path("src/sub"), file);
         return file == 0 ? error : -1;
     },
     BY_SYSTEM(EISDIR, ERROR_ACCESS_DENIED)},
    {"MissingProfile",
     [](TempTree& t) {
         int file = 0;
         return platform::OpenTextFileExclusiveError(t.Path("none.ini"), file);
     },
     BY_SYSTEM(ENOENT, ERROR_FILE_NOT_FOUND)},
#ifndef _WIN32
    // A failing disk and another volume are the fault seam's, which only Linux has.
    {"CopyFromFailingDisk",
     [](TempTree& t) {
         FailNext(Fault::Read, t.Path("src/a.txt"), 1, EIO);
         return platform::CopyOneFileError(t.Path("src/a.txt"), t.Path("dst/b.txt"));
     },
     EIO},
    {"MoveToAnotherVolumeOfFileInUse",
     [](TempTree& t) {
         // The first fault makes the rename fail as between volumes, and the second then blocks
         // the removal of the source. EXDEV only leads the move to its other path, so the code to
         // report is EBUSY.
         FailNext(Fault::CrossDevice, t.Path("src/a.txt"), 1, EXDEV);
         FailNext(Fault::Remove, t.Path("src/a.txt"), 1, EBUSY);
         return platform::MovePathError(t.Path("src/a.txt"), t.Path("dst/b.txt"));
     },
     EBUSY},
#endif
};

class TellWhy : public testing::TestWithParam<ErrorCase> {
protected:
#ifndef _WIN32
    // Planned faults live outside the tree and InUse does not withdraw them on Linux, so one that
    // was never reached would stay armed for the next test.
    void TearDown() override {
        platform::fault_injection::ClearFaults();
    }
#endif
};

// The tree is new for each case, so a case may alter or destroy it without affecting the others.
TEST_P(TellWhy, TheSystemsErrorCode) {
    TempTree tree;
    Files(tree);
    EXPECT_EQ(GetParam().act(tree), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FileErrors, TellWhy, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             // Puts the case's name in place of its index, giving
                             // FileErrors/TellWhy.TheSystemsErrorCode/CopyOfMissingFile, which a
                             // test filter can select.
                             return std::string(info.param.name);
                         });

}  // namespace
