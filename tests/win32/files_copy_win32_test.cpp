// File and tree copy on Windows, on real folders: what must be replaced is replaced whole,
// what must not be touched stays byte for byte, and no failure leaves a partial or temporary
// file. Faults are real: files held open by another handle, read-only and hidden attributes.
#include "platform/files.h"
#include "win32/win_fault_cases.h"

namespace {

using namespace win_test;

// Builds small folder trees on disk, runs one copy call on them and compares what is left with an
// expected picture of the tree. Most of this is table driven: a row gives a name, a setup, the
// call, its expected result and an edit that turns a snapshot of the tree into the expected one.
// The setup helpers are shared between rows, so changing a file in one of them changes what
// several rows prove. Three plain tests follow for what a row cannot express: paths beyond the
// usual limit, file times and the values of PathKind.
constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;
// One mebibyte, so that a copy which fails at its last step has already had plenty of data to
// leave behind.
const std::string kBig = Bytes(1 << 20, 3);

// The two contents differ in text and in length, so a kept target, a replaced one and a
// half-written one cannot be confused.
void SourceAndOldTarget(WinTree& t) {
    t.MakeFile("src/a.txt", "new content");
    t.MakeFile("dst/a.txt", "old");
}

// A source tree with a subfolder, a file without extension, a hidden one and an empty folder.
void SourceTree(WinTree& t) {
    t.MakeFile("src/a.txt", "alpha");
    t.MakeFile("src/README", "no extension");
    // The name is UTF-8 for an accented e, so it comes through only if paths are converted to
    // UTF-16 and not read in the local code page.
    t.MakeFile("src/cach\xc3\xa9.txt", "hidden and accented");
    t.SetAttributes("src/cach\xc3\xa9.txt", FILE_ATTRIBUTE_HIDDEN);
    t.MakeFile("src/sub/b.bin", Bytes(5000, 1));
    t.MakeDir("src/sub/empty");
}

// ... and a target folder that already holds a same-named file and one of its own.
void TreeAndTarget(WinTree& t) {
    SourceTree(t);
    t.MakeFile("dst/a.txt", "old alpha");
    t.MakeFile("dst/own.txt", "target only");
}

// The expected result of a full copy. It overwrites entries under dst, so a row that expects one
// of them to survive has to save it first.
void TreeCopied(Snapshot& s) {
    CopyBranch(s, "src", "dst");
}

// The pattern has a dot, yet README must be copied too: "*.*" means any name here, as is usual on
// Windows.
bool CopyTreeBoth(WinTree& t) {
    return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", kBoth);
}

bool CopyA(WinTree& t) {
    return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("dst/a.txt"));
}

// Fields in order: name, setup, call, expected return value, edit of the snapshot. A null edit
// stands for a tree that must come out as it went in, which is how the refusals are written.
const FaultCase kCopyCases[] = {
    {"FileOntoItself", [](WinTree& t) { t.MakeFile("a.txt", "keep"); },
     [](WinTree& t) { return platform::CopyOneFile(t.Path("a.txt"), t.Path("a.txt")); }, false,
     nullptr},
    {"FileOntoItsHardLink",
     [](WinTree& t) {
         t.MakeFile("a.txt", "keep");
         // Two names for one file: the paths differ, so comparing them as text would not reveal
         // that source and target are the same data. Opening b.txt for a fresh write would empty
         // a.txt as well.
         ASSERT_TRUE(CreateHardLinkW(ToWide(t.Path("b.txt")).c_str(),
                                     ToWide(t.Path("a.txt")).c_str(), nullptr));
     },
     [](WinTree& t) { return platform::CopyOneFile(t.Path("a.txt"), t.Path("b.txt")); }, false,
     nullptr},
    {"FileReplacesExistingTarget", SourceAndOldTarget, CopyA, true,
     [](Snapshot& s) { s["dst/a.txt"] = s["src/a.txt"]; }},
    {"FileToNewTargetKeepsReadOnly",
     [](WinTree& t) {
         t.MakeFile("src/a.txt", "read only source");
         MakeReadOnly(t, "src/a.txt");
         // The folder is there but the file is not, so this takes the path for a new target. A
         // snapshot entry carries attributes along with content, so the expected copy is read-only
         // too.
         t.MakeDir("dst");
     },
     CopyA, true, [](Snapshot& s) { s["dst/a.txt"] = s["src/a.txt"]; }},
    {"FileOntoReadOnlyTarget",
     [](WinTree& t) {
         SourceAndOldTarget(t);
         // Copying a single file takes no flag for clearing attributes, so a read-only target is a
         // refusal, unlike in the tree rows below.
         MakeReadOnly(t, "dst/a.txt");
     },
     CopyA, false, nullptr},
    {"FileOntoHiddenTarget",
     [](WinTree& t) {
         SourceAndOldTarget(t);
         t.SetAttributes("dst/a.txt", FILE_ATTRIBUTE_HIDDEN);
     },
     CopyA, false, nullptr},
    {"FileOntoFolder",
     [](WinTree& t) {
         t.MakeFile("src/a.txt", "data");
         // Making a file below dst/a.txt turns that name into a folder.
         t.MakeFile("dst/a.txt/inside", "kept");
     },
     CopyA, false, nullptr},
    {"FileIntoMissingFolder", [](WinTree& t) { t.MakeFile("src/a.txt", "data"); },
     [](WinTree& t) { return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("nowhere/a.txt")); },
     false, nullptr},
    {"MissingSourceFile", [](WinTree& t) { t.MakeFile("dst/a.txt", "old"); }, CopyA, false,
     nullptr},
    {"LockedSourceKeepsOldTarget", SourceAndOldTarget,
     [](WinTree& t) {
         // Share mode 0 lets nobody else open the file. The handle needs a name: a temporary would
         // be closed at the end of its own statement, before the copy starts. It closes on return,
         // so the file is readable again afterwards.
         const HeldOpen inUse(t.Path("src/a.txt"), 0);
         return CopyA(t);
     },
     false, nullptr},
    // The target may be read but not replaced while the other program holds it.
    {"TargetInUseKeepsOldTarget",
     [](WinTree& t) {
         t.MakeFile("src/big", kBig);
         t.MakeFile("dst/big", "old");
     },
     [](WinTree& t) {
         const HeldOpen inUse(t.Path("dst/big"), FILE_SHARE_READ);
         return platform::CopyOneFile(t.Path("src/big"), t.Path("dst/big"));
     },
     false, nullptr},

    {"TreeMergesIntoExistingFolder", TreeAndTarget, CopyTreeBoth, true, TreeCopied},
    {"TreeCreatesMissingTarget", SourceTree, CopyTreeBoth, true, TreeCopied},
    {"TreeReplacesReadOnlyTargetWhenClearing",
     [](WinTree& t) {
         TreeAndTarget(t);
         // Same setup as the next row; only the flag passed to the call differs, and it decides
         // whether dst/a.txt is replaced.
         MakeReadOnly(t, "dst/a.txt");
     },
     CopyTreeBoth, true, TreeCopied},
    {"TreeKeepsReadOnlyTargetOtherwise",
     [](WinTree& t) {
         TreeAndTarget(t);
         MakeReadOnly(t, "dst/a.txt");
     },
     [](WinTree& t) {
         return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", platform::kTreeRecurse);
     },
     false,
     [](Snapshot& s) {
         // A copy of the entry, taken before TreeCopied writes the source's version over it. The
         // other files are still expected to arrive although the call returns false.
         const std::string kept = s["dst/a.txt"];
         TreeCopied(s);
         s["dst/a.txt"] = kept;
     }},
    {"TreeWithoutRecursionSkipsSubfolders", TreeAndTarget,
     [](WinTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", 0); }, true,
     [](Snapshot& s) {
         // The three files directly in src, the hidden one included. Subfolders left out on
         // request are no failure, so the call returns true.
         for (const char* name : {"a.txt", "README", "cach\xc3\xa9.txt"}) {
             s[std::string("dst/") + name] = s[std::string("src/") + name];
         }
     }},
    {"TreePatternTakesMatchingFilesOnly", TreeAndTarget,
     [](WinTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.BIN", kBoth); },
     true,
     [](Snapshot& s) {
         // "*.BIN" finds b.bin, so case is ignored. The pattern filters files only: folders are
         // still created, even sub/empty where nothing matches, and dst/a.txt keeps its old text.
         s["dst/sub"] = s["src/sub"];
         s["dst/sub/empty"] = s["src/sub/empty"];
         s["dst/sub/b.bin"] = s["src/sub/b.bin"];
     }},
    {"TreeFolderWhereFileExpected",
     [](WinTree& t) {
         TreeAndTarget(t);
         t.MakeFile("dst/README/inside", "kept");
     },
     CopyTreeBoth, false,
     [](Snapshot& s) {
         // Only README fails; the folder in its place stays and its content is untouched.
         const std::string folder = s["dst/README"];
         TreeCopied(s);
         s["dst/README"] = folder;
     }},
    {"TreeFileWhereFolderExpected",
     [](WinTree& t) {
         TreeAndTarget(t);
         t.MakeFile("dst/sub", "a file");
     },
     CopyTreeBoth, false,
     [](Snapshot& s) {
         const std::string file = s["dst/sub"];
         TreeCopied(s);
         // TreeCopied has put the source's subfolder under dst/sub. That branch has to go before
         // the file is put back, or the expected tree would hold entries below a file.
         RemoveBranch(s, "dst/sub");
         s["dst/sub"] = file;
     }},
    {"TreeTargetParentMissing", TreeAndTarget,
     [](WinTree& t) {
         // A missing target folder is created, but not its missing parent: neither none nor
         // none/dst may appear.
         return platform::CopyTree(t.Path("src/"), t.Path("none/dst/"), "*.*", kBoth);
     },
     false, nullptr},
    {"TreeSourceMissing", [](WinTree& t) { t.MakeDir("dst"); },
     [](WinTree& t) {
         // The parent dst exists, so the missing source is the only reason to fail, and dst/new
         // must not be created on the way.
         return platform::CopyTree(t.Path("src/"), t.Path("dst/new/"), "*.*", kBoth);
     },
     false, nullptr},
    {"TreeOntoItself", TreeAndTarget,
     [](WinTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("src/"), "*.*", kBoth); },
     false, nullptr},
    {"TreeIntoItsOwnSubfolder", TreeAndTarget,
     [](WinTree& t) {
         // Without a refusal up front, the walk could meet the folders it is creating and copy
         // them again.
         return platform::CopyTree(t.Path("src/"), t.Path("src/sub/copy/"), "*.*", kBoth);
     },
     false, nullptr},
    {"TreeGoesOnAfterFileInUse", TreeAndTarget,
     [](WinTree& t) {
         const HeldOpen inUse(t.Path("src/sub/b.bin"), 0);
         return CopyTreeBoth(t);
     },
     false,
     [](Snapshot& s) {
         TreeCopied(s);
         // One unreadable file costs only itself: its folder dst/sub and the empty folder beside
         // it are still expected.
         s.erase("dst/sub/b.bin");
     }},
};

TEST_P(FaultTable, LeavesExactlyWhatItShould) {
    Run();
}

INSTANTIATE_TEST_SUITE_P(Copy, FaultTable, testing::ValuesIn(kCopyCases), CaseName);

// Deeper than MAX_PATH: every step of the copy must take the long form of the paths.
TEST(CopyTree, CopiesPathsLongerThanMaxPath) {
    WinTree tree;
    std::string deep = "src";
    // Each round adds 29 characters to the 3 of "src": ten rounds give 293, the eleventh 322. That
    // is past MAX_PATH (260) before the root of the tree is even counted.
    while (deep.size() < 300) {
        deep += "/un-dossier-au-nom-assez-long";
    }
    tree.MakeDir(deep);  // made through the long form below when the plain one fails
    const std::wstring wide = L"\\\\?\\" + ToWide(tree.Path(deep + "/fichier.txt"));
    for (std::size_t at = wide.find(L'\\', 7); at != std::wstring::npos;
         at = wide.find(L'\\', at + 1)) {
        CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
    }
    const HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "profond", 7, &written, nullptr);
    // Opened with share mode 0, so the copy could not read the file while this handle is open.
    CloseHandle(file);

    ASSERT_TRUE(platform::CopyTree(tree.Path("src/"), tree.Path("dst/"), "*.*", kBoth));
    std::string copied = deep;
    copied.replace(0, 3, "dst");
    // For a file PathKind gives the size, here the 7 bytes of "profond", so this checks presence
    // and length at once.
    EXPECT_EQ(platform::PathKind(tree.Path(copied + "/fichier.txt")), 7);
    EXPECT_TRUE(platform::DeleteTree(tree.Path("dst/"), "*.*", kBoth));
    EXPECT_TRUE(platform::DeleteTree(tree.Path("src/"), "*.*", kBoth));
    EXPECT_EQ(platform::PathKind(tree.Path("src")), platform::kPathMissing);
}

TEST(CopyOneFile, KeepsModificationTime) {
    WinTree tree;
    const std::string source = tree.MakeFile("a.txt", "dated");
    // The right to write attributes is enough to set times; the content is not opened for writing.
    const HANDLE file = CreateFileW(ToWide(source).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The low half comes first in FILETIME. A fixed time well in the past cannot be mistaken for
    // the moment of the copy.
    const FILETIME written{0x12345600, 0x01d00000};
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);

    ASSERT_TRUE(platform::CopyOneFile(source, tree.Path("b.txt")));

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(
        GetFileAttributesExW(ToWide(tree.Path("b.txt")).c_str(), GetFileExInfoStandard, &data));
    // Some file systems keep coarser times; a second is what the list shows.
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // FILETIME counts steps of 100 ns, so dividing by 10,000,000 leaves whole seconds.
    EXPECT_EQ(ticks(data.ftLastWriteTime) / 10'000'000, ticks(written) / 10'000'000);
}

TEST(PathKind, TellsMissingFolderAndFileSize) {
    WinTree tree;
    tree.MakeFile("five", "12345");
    tree.MakeFile("\xc3\xa9t\xc3\xa9.txt", "123");
    tree.MakeDir("folder");
    // One number answers both questions: a file gives its size in bytes, folders and missing paths
    // give constants. A separator at the end of a folder changes nothing. "C:" alone counts as a
    // folder, but "C:five", relative to the drive's working folder, counts as missing.
    const struct {
        std::string path;
        long long kind;
    } cases[] = {
        {"", platform::kPathMissing},
        {tree.Path("absent"), platform::kPathMissing},
        {tree.Path("folder"), platform::kPathFolder},
        {tree.Path("folder\\"), platform::kPathFolder},
        {tree.Path("folder/"), platform::kPathFolder},
        {tree.Path("five"), 5},
        {tree.Path("\xc3\xa9t\xc3\xa9.txt"), 3},
        {tree.Path("folder\\..\\five"), 5},
        {"C:\\", platform::kPathFolder},
        {"C:", platform::kPathFolder},
        {"C:five", platform::kPathMissing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::PathKind(c.path), c.kind) << c.path;
    }
}

}  // namespace
