// File and tree copy on real folders, on both systems: what must be replaced is replaced
// whole, what must not be touched stays byte for byte, and no failure leaves a partial or
// temporary file.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "files_fault_cases.h"
#include "platform/files.h"

namespace {

using namespace files_test;

// At 1 MiB this is sixteen times the 64 KiB limit of the disk-full cases below, so a copy of it is
// stopped with data still to write.
const std::string kBig = Bytes(1 << 20, 3);
// Hidden by its dot on Linux, by its attribute on Windows.
const std::string kHidden = ".cach\xc3\xa9.txt";

// The two contents differ in text and length, so a target that was kept, replaced or only partly
// written can be told apart.
void SourceAndOldTarget(TempTree& t) {
    t.CreateFile("src/a.txt", "new content");
    t.CreateFile("dst/a.txt", "old");
}

// A source tree with a subfolder, a file without extension, a hidden one with an accented
// name and an empty folder.
void SourceTree(TempTree& t) {
    t.CreateFile("src/a.txt", "alpha");
    t.CreateFile("src/README", "no extension");
    MakeHidden(t.CreateFile("src/" + kHidden, "hidden and accented"));
    t.CreateFile("src/sub/b.bin", Bytes(5000, 1));
    // An empty folder reaches the target only if folders are copied for themselves, not just made
    // on the way to a file.
    t.CreateDir("src/sub/empty");
}

// ... and a target folder that already holds a same-named file and one of its own.
void TreeAndTarget(TempTree& t) {
    SourceTree(t);
    t.CreateFile("dst/a.txt", "old alpha");
    // Nothing in the source has this name, so a merge must leave the file as it is.
    t.CreateFile("dst/own.txt", "target only");
}

// Edits the expected snapshot, not the disk: the entries under src are repeated under dst, and
// what only dst holds stays, as a merge should leave it.
void TreeCopied(Snapshot& s) {
    CopyBranch(s, "src", "dst");
}

// "*.*" has to take README too, although it has no dot. kBoth lets the copy enter subfolders and
// replace read-only targets; the cases that pass fewer flags show what each one adds.
bool CopyTreeBoth(TempTree& t) {
    return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", kBoth);
}

bool CopyA(TempTree& t) {
    return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("dst/a.txt"));
}

// Each row gives a name, a setup, the act, the result the act must return, and an edit that turns
// the snapshot from before the act into the one expected after it. A null edit means that nothing
// may have changed. A false result with an edit is a tree copy that failed in one place and still
// did the rest.
const FaultCase kCopyCases[] = {
    {"FileOntoItself", [](TempTree& t) { t.CreateFile("a.txt", "keep"); },
     [](TempTree& t) { return platform::CopyOneFile(t.Path("a.txt"), t.Path("a.txt")); }, false,
     nullptr},
    {"FileOntoItsHardLink",
     [](TempTree& t) { HardLink(t.CreateFile("a.txt", "keep"), t.Path("b.txt")); },
     [](TempTree& t) { return platform::CopyOneFile(t.Path("a.txt"), t.Path("b.txt")); }, false,
     nullptr},
    {"FileReplacesExistingTarget", SourceAndOldTarget, CopyA, true,
     [](Snapshot& s) { s["dst/a.txt"] = s["src/a.txt"]; }},
    {"FileToNewTargetKeepsReadOnly",
     [](TempTree& t) {
         // The read-only mark is part of a file's snapshot entry, so expecting the target's entry
         // to equal the source's checks the mark along with the content.
         MakeReadOnly(t.CreateFile("src/a.txt", "read only source"));
         t.CreateDir("dst");
     },
     CopyA, true, [](Snapshot& s) { s["dst/a.txt"] = s["src/a.txt"]; }},
    {"FileOntoReadOnlyTarget",
     [](TempTree& t) {
         SourceAndOldTarget(t);
         // CopyOneFile has no flag for clearing marks, so a read-only target must make it fail.
         // The tree copy can be told to clear them, see TreeReplacesReadOnlyTargetWhenClearing.
         MakeReadOnly(t.Path("dst/a.txt"));
     },
     CopyA, false, nullptr},
    {"FileOntoFolder",
     [](TempTree& t) {
         t.CreateFile("src/a.txt", "data");
         // This makes a folder named a.txt where the file should go. The file inside would show if
         // the folder were emptied or replaced.
         t.CreateFile("dst/a.txt/inside", "kept");
     },
     CopyA, false, nullptr},
    {"FileIntoMissingFolder", [](TempTree& t) { t.CreateFile("src/a.txt", "data"); },
     [](TempTree& t) {
         // The folder is never created, and the null edit also demands that the copy does not
         // create it.
         return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("nowhere/a.txt"));
     },
     false, nullptr},
    {"MissingSourceFile", [](TempTree& t) { t.CreateFile("dst/a.txt", "old"); }, CopyA, false,
     nullptr},
    {"LockedSourceKeepsOldTarget", SourceAndOldTarget,
     [](TempTree& t) {
         // The object needs a name: it then lives until CopyA has returned, while an unnamed
         // temporary would be destroyed before the call.
         const InUse held(t.Path("src/a.txt"), InUse::Unreadable);
         return CopyA(t);
     },
     false, nullptr},

    {"TreeMergesIntoExistingFolder", TreeAndTarget, CopyTreeBoth, true, TreeCopied},
    {"TreeCreatesMissingTarget", SourceTree, CopyTreeBoth, true, TreeCopied},
    {"TreeReplacesReadOnlyTargetWhenClearing",
     [](TempTree& t) {
         TreeAndTarget(t);
         MakeReadOnly(t.Path("dst/a.txt"));
     },
     CopyTreeBoth, true, TreeCopied},
    {"TreeKeepsReadOnlyTargetOtherwise",
     [](TempTree& t) {
         TreeAndTarget(t);
         MakeReadOnly(t.Path("dst/a.txt"));
     },
     [](TempTree& t) {
         // The setup is that of the case above; only the flag for clearing attributes is left out,
         // so the read-only file is the one thing that may fail.
         return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", platform::kTreeRecurse);
     },
     false,
     [](Snapshot& s) {
         // Taken by value before TreeCopied overwrites the entry, and put back after it. All other
         // files must still arrive, although the call returns false.
         const std::string kept = s["dst/a.txt"];
         TreeCopied(s);
         s["dst/a.txt"] = kept;
     }},
    {"TreeWithoutRecursionSkipsSubfolders", TreeAndTarget,
     [](TempTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", 0); }, true,
     [](Snapshot& s) {
         // The braces need elements of one type, hence c_str() on the std::string. Each element
         // then becomes a std::string again, so that it can be joined to the "dst/" literal.
         for (const std::string name : {"a.txt", "README", kHidden.c_str()}) {
             s["dst/" + name] = s["src/" + name];
         }
     }},
    // Letters of a pattern match without regard to case, on both systems.
    {"TreePatternTakesMatchingFilesOnly", TreeAndTarget,
     [](TempTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.BIN", kBoth); },
     true,
     [](Snapshot& s) {
         // Folders have snapshot entries of their own. They are expected in the target even when
         // nothing in them matches, as with sub/empty, while README stays absent and dst/a.txt
         // keeps its old content.
         s["dst/sub"] = s["src/sub"];
         s["dst/sub/empty"] = s["src/sub/empty"];
         s["dst/sub/b.bin"] = s["src/sub/b.bin"];
     }},
    {"TreeFolderWhereFileExpected",
     [](TempTree& t) {
         TreeAndTarget(t);
         t.CreateFile("dst/README/inside", "kept");
     },
     CopyTreeBoth, false,
     [](Snapshot& s) {
         // Only the folder's own entry needs saving: src has nothing below README, so TreeCopied
         // leaves dst/README/inside alone.
         const std::string folder = s["dst/README"];
         TreeCopied(s);
         s["dst/README"] = folder;
     }},
    {"TreeFileWhereFolderExpected",
     [](TempTree& t) {
         TreeAndTarget(t);
         t.CreateFile("dst/sub", "a file");
     },
     CopyTreeBoth, false,
     [](Snapshot& s) {
         const std::string file = s["dst/sub"];
         TreeCopied(s);
         // TreeCopied has just added entries below dst/sub, which cannot exist while dst/sub is a
         // file. The branch goes first, then the file's saved entry returns.
         RemoveBranch(s, "dst/sub");
         s["dst/sub"] = file;
     }},
    {"TreeTargetParentMissing", TreeAndTarget,
     [](TempTree& t) {
         // Two levels are missing here. A copy may create the last one, as
         // TreeCreatesMissingTarget shows, but not its parent, and it must not leave "none"
         // behind.
         return platform::CopyTree(t.Path("src/"), t.Path("none/dst/"), "*.*", kBoth);
     },
     false, nullptr},
    {"TreeSourceMissing", [](TempTree& t) { t.CreateDir("dst"); },
     [](TempTree& t) {
         // The parent dst exists, so the missing source is the only reason to fail, and it must be
         // noticed before dst/new is created.
         return platform::CopyTree(t.Path("src/"), t.Path("dst/new/"), "*.*", kBoth);
     },
     false, nullptr},
    {"TreeOntoItself", TreeAndTarget,
     [](TempTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("src/"), "*.*", kBoth); },
     false, nullptr},
    {"TreeIntoItsOwnSubfolder", TreeAndTarget,
     [](TempTree& t) {
         // A copy that went ahead would find its own output while walking src/sub. It must be
         // refused before the folder "copy" is made, since the tree has to stay unchanged.
         return platform::CopyTree(t.Path("src/"), t.Path("src/sub/copy/"), "*.*", kBoth);
     },
     false, nullptr},
    {"TreeGoesOnAfterFileInUse", TreeAndTarget,
     [](TempTree& t) {
         const InUse held(t.Path("src/sub/b.bin"), InUse::Unreadable);
         return CopyTreeBoth(t);
     },
     false,
     [](Snapshot& s) {
         TreeCopied(s);
         // dst had no sub before, so the file that failed leaves no entry at all, while its folder
         // and the empty one beside it are still expected.
         s.erase("dst/sub/b.bin");
     }},
    {"TreeWithManyFilesReportsTheOneThatFailed",
     [](TempTree& t) {
         for (int i = 0; i < 64; ++i) {
             // Sizes run from 3000 to 3063 bytes, f17.dat having 3017, so content that landed
             // under another file's name would show.
             t.CreateFile("src/many/f" + std::to_string(i) + ".dat", Bytes(3000 + i, char(i)));
         }
         t.CreateDir("dst");
     },
     [](TempTree& t) {
         const InUse held(t.Path("src/many/f17.dat"), InUse::Unreadable);
         return CopyTreeBoth(t);
     },
     false,
     [](Snapshot& s) {
         TreeCopied(s);
         // The other 63 files must be there: one failure neither stops the rest nor gets lost in
         // the result.
         s.erase("dst/many/f17.dat");
     }},

#ifdef _WIN32
    // Hidden is an attribute only on Windows (on Linux it is the name's leading dot), and only
    // there may another program keep a file it reads from being replaced.
    {"FileOntoHiddenTarget",
     [](TempTree& t) {
         SourceAndOldTarget(t);
         MakeHidden(t.Path("dst/a.txt"));
     },
     CopyA, false, nullptr},
    {"TargetInUseKeepsOldTarget",
     [](TempTree& t) {
         t.CreateFile("src/big", kBig);
         t.CreateFile("dst/big", "old");
     },
     [](TempTree& t) {
         // Sharing for reading only means that no one else can open the file for writing or
         // deleting while it is held, so it can be neither overwritten nor replaced.
         const HeldOpen inUse(t.Path("dst/big"), FILE_SHARE_READ);
         return platform::CopyOneFile(t.Path("src/big"), t.Path("dst/big"));
     },
     false, nullptr},
#else
    // Links: a Windows program makes none without a privilege, and Wine none at all.
    {"FileOntoLinkToItself",
     [](TempTree& t) {
         t.CreateFile("a.txt", "keep");
         Link(t.Path("a.txt"), t.Path("b.txt"));
     },
     [](TempTree& t) { return platform::CopyOneFile(t.Path("a.txt"), t.Path("b.txt")); }, false,
     nullptr},
    // With no file in it, no file copier's own check can refuse the copy: the tree's ends must.
    {"TreeOntoItselfThroughALinkHoldingOnlyFolders",
     [](TempTree& t) {
         t.CreateDir("src/sub/empty");
         Link(t.Path("src"), t.Path("lien"));
     },
     [](TempTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("lien/"), "*.*", kBoth); },
     false, nullptr},
    {"TreeCopiesLinksAsLinks",
     [](TempTree& t) {
         TreeAndTarget(t);
         t.CreateFile("outside/secret", "not to be copied");
         Link(t.Path("outside"), t.Path("src/out"));
         // Seen from src/sub, ".." is src itself, so a copy that followed the link would go round
         // without end. The expected entry is the same as the source's, so the link must keep its
         // relative text.
         Link("..", t.Path("src/sub/loop"));
     },
     CopyTreeBoth, true, TreeCopied},
    // Failing reads and a full disk: the fault seam and the file size limit are Linux's.
    {"ReadErrorKeepsOldTarget",
     [](TempTree& t) {
         t.CreateFile("src/big", kBig);
         t.CreateFile("dst/big", "old");
     },
     [](TempTree& t) {
         FailNext(Fault::Read, t.Path("src/big"), 1, EIO);
         return platform::CopyOneFile(t.Path("src/big"), t.Path("dst/big"));
     },
     false, nullptr},
    {"ReadErrorLeavesNoNewFile", [](TempTree& t) { t.CreateFile("src/big", kBig); },
     [](TempTree& t) {
         // There is no target beforehand, so an unchanged tree means that neither a part of the
         // file nor a temporary one is left.
         FailNext(Fault::Read, t.Path("src/big"), 1, EIO);
         return platform::CopyOneFile(t.Path("src/big"), t.Path("big"));
     },
     false, nullptr},
    {"DiskFullKeepsOldTarget",
     [](TempTree& t) {
         t.CreateFile("src/big", kBig);
         t.CreateFile("dst/big", "old");
     },
     [](TempTree& t) {
         // Only the copy runs under the limit. The setup has to write the 1 MiB source first,
         // which the limit would forbid.
         return WithFileSizeLimit(64 * 1024, [&] {
             return platform::CopyOneFile(t.Path("src/big"), t.Path("dst/big"));
         });
     },
     false, nullptr},
    {"DiskFullLeavesNoNewFile", [](TempTree& t) { t.CreateFile("src/big", kBig); },
     [](TempTree& t) {
         return WithFileSizeLimit(
             64 * 1024, [&] { return platform::CopyOneFile(t.Path("src/big"), t.Path("big")); });
     },
     false, nullptr},
    {"TreeDiskFull",
     [](TempTree& t) {
         TreeAndTarget(t);
         // The other files of the tree are far below 64 KiB, the largest having 5000 bytes, so
         // this is the only one the limit stops.
         t.CreateFile("src/sub/big", kBig);
     },
     [](TempTree& t) { return WithFileSizeLimit(64 * 1024, [&] { return CopyTreeBoth(t); }); },
     false,
     [](Snapshot& s) {
         TreeCopied(s);
         s.erase("dst/sub/big");
     }},
#endif
};

TEST_P(FaultTable, LeavesExactlyWhatItShould) {
    Run();
}

// CaseName supplies the last part of each test's name. GoogleTest wants these unique and made of
// letters, digits and underscores, which the row names have to respect.
INSTANTIATE_TEST_SUITE_P(Copy, FaultTable, testing::ValuesIn(kCopyCases), CaseName);

TEST(PathKind, TellsMissingFolderAndFileSize) {
    TempTree tree;
    tree.CreateFile("five", "12345");
    tree.CreateFile("\xc3\xa9t\xc3\xa9.txt", "123");
    tree.CreateDir("folder");
    struct Case {
        std::string path;
        // One number carries both answers: one of the constants for a missing path or a folder,
        // otherwise the file's size in bytes.
        long long kind;
    };
    std::vector<Case> cases = {
        {"", platform::kPathMissing},
        {tree.Path("absent"), platform::kPathMissing},
        {tree.Path("folder"), platform::kPathFolder},
        {tree.Path("folder/"), platform::kPathFolder},
        {tree.Path("five"), 5},
        {tree.Path("\xc3\xa9t\xc3\xa9.txt"), 3},
        {tree.Path("folder/../five"), 5},
    };
#ifdef _WIN32
    // Both separators, and a drive with and without its own.
    cases.insert(cases.end(), {{tree.Root() + "folder/", platform::kPathFolder},
                               {"C:\\", platform::kPathFolder},
                               {"C:", platform::kPathFolder},
                               {"C:five", platform::kPathMissing}});
#else
    // A link is told as itself, never followed: a dangling one is its target's name's length.
    files_test::Link(tree.Path("nowhere"), tree.Path("dangling"));
    // The size of a symbolic link is the length of the path it holds: a link to /tmp/t/nowhere
    // would give 14.
    cases.push_back({tree.Path("dangling"), static_cast<long long>(tree.Path("nowhere").size())});
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(platform::PathKind(c.path), c.kind) << c.path;
    }
}

#ifdef _WIN32

// Windows keeps the modification time, to what its file system holds; the read-only attribute
// is in the table above (FileToNewTargetKeepsReadOnly).
TEST(CopyOneFile, KeepsModificationTime) {
    TempTree tree;
    const std::string source = tree.CreateFile("a.txt", "dated");
    const HANDLE file = CreateFileW(ToWide(source).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The low half comes first in a FILETIME. The time lies years back, so a copy stamped with the
    // current time would be noticed.
    const FILETIME written{0x12345600, 0x01d00000};
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);

    ASSERT_TRUE(platform::CopyOneFile(source, tree.Path("b.txt")));

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(
        GetFileAttributesExW(ToWide(tree.Path("b.txt")).c_str(), GetFileExInfoStandard, &data));
    // Some file systems keep coarser times; a second is what the list shows.
    const auto ticks = [](const FILETIME& t) {
        // The high half is widened before the shift, because shifting a 32-bit value by 32 is
        // undefined.
        return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // FILETIME counts units of 100 nanoseconds, so dividing by ten million leaves whole seconds.
    EXPECT_EQ(ticks(data.ftLastWriteTime) / 10'000'000, ticks(written) / 10'000'000);
}

// Deeper than MAX_PATH, a limit only Windows has: every step of the copy must take the long
// form of the paths.
TEST(CopyTree, CopiesPathsLongerThanMaxPath) {
    TempTree tree;
    std::string deep = "src";
    // Each round adds 29 characters to the first 3, so eleven rounds give 322, beyond the 260 of
    // MAX_PATH, while each single name stays short enough for the file system.
    while (deep.size() < 300) {
        deep += "/un-dossier-au-nom-assez-long";
    }
    // The prefix lifts the MAX_PATH limit but also stops Windows from turning slashes into
    // backslashes, so the path must hold backslashes throughout. The loop below looks for these as
    // well.
    const std::wstring wide = L"\\\\?\\" + ToWide(tree.Path(deep + "/fichier.txt"));
    for (std::size_t at = wide.find(L'\\', 7); at != std::wstring::npos;
         at = wide.find(L'\\', at + 1)) {
        // The result is ignored because the upper folders exist already. If one is really missing,
        // opening the file below fails and the assertion there reports it.
        CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
    }
    const HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "profond", 7, &written, nullptr);
    CloseHandle(file);

    ASSERT_TRUE(platform::CopyTree(tree.Path("src/"), tree.Path("dst/"), "*.*", kBoth));
    std::string copied = deep;
    // Both names have three letters, so the path in the target is just as far beyond the limit as
    // the one in the source.
    copied.replace(0, 3, "dst");
    // 7 is the length of "profond": the file was found through its long path and has its full
    // size.
    EXPECT_EQ(platform::PathKind(tree.Path(copied + "/fichier.txt")), 7);
    EXPECT_TRUE(platform::DeleteTree(tree.Path("dst/"), "*.*", kBoth));
    EXPECT_TRUE(platform::DeleteTree(tree.Path("src/"), "*.*", kBoth));
    EXPECT_EQ(platform::PathKind(tree.Path("src")), platform::kPathMissing);
}

#else

// Linux keeps the mode bits and the modification time to the nanosecond, with permissions the
// process's umask would take bits of (group and others' write) among them.
TEST(CopyOneFile, KeepsPermissionsAndModificationTime) {
    TempTree tree;
    // The umask belongs to the whole process, so the old one is kept and set again after the loop.
    // Under 022 a file merely created with mode 0777 ends as 0755, which is how a copy that never
    // sets the mode itself is found out.
    const mode_t before = umask(022);
    for (const mode_t mode : {0750u, 0777u, 0444u, 0600u}) {
        // The mode appears in decimal in the name: 0750 gives a488.sh. Each mode thus has its own
        // source and target.
        const std::string source =
            tree.CreateFile("a" + std::to_string(mode) + ".sh", "#!/bin/sh\n");
        ASSERT_EQ(chmod(source.c_str(), mode), 0);
        // The first entry is the access time, the second the modification time. They differ so
        // that a mix-up shows, and the nanoseconds reveal a time cut to microseconds or seconds.
        const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
        ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
        const std::string target = tree.Path("b" + std::to_string(mode) + ".sh");

        ASSERT_TRUE(platform::CopyOneFile(source, target));

        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        // The mask drops the file type bits from st_mode, so 0100750 compares as 0750.
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
        EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
    }
    umask(before);
}

// A large file with little data: a disk image, a database, a download being made. Holes are
// Linux's here: a Windows file has them only once marked sparse, which Wine's files never are.
struct SparseFile {
    const char* name;
    long long size;
    std::vector<long long> dataAt;  // 4 KiB of data at each offset, holes everywhere else
    // Offset of 4 KiB that no data block touches; the copy must read as zeros there.
    long long holeAt;
};

const std::string kBlock = Bytes(4096, 11);

void WriteSparse(const std::string& path, const SparseFile& file) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    for (const long long offset : file.dataAt) {
        // Writing beyond the current end leaves a hole between the old end and the offset.
        ASSERT_EQ(pwrite(fd, kBlock.data(), kBlock.size(), offset),
                  static_cast<ssize_t>(kBlock.size()));
    }
    // Brings the file to its full size without writing. This makes the hole at the end of
    // data-then-hole.img, and the whole of hole-only.img, where the loop wrote nothing.
    ASSERT_EQ(ftruncate(fd, file.size), 0);
    close(fd);
}

// st_blocks counts units of 512 bytes whatever the file system's own block size, and covers only
// the space really taken, unlike st_size, which includes the holes.
long long Allocated(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_blocks * 512LL : -1;
}

std::string ReadAt(const std::string& path, long long offset, size_t size) {
    std::string data(size, '\0');
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t count = fd < 0 ? -1 : pread(fd, data.data(), size, offset);
    if (fd >= 0) {
        close(fd);
    }
    // The buffer starts as zeros, so it is cut to what was really read. Otherwise a failed or
    // short read would pass for a hole.
    data.resize(count < 0 ? 0 : static_cast<size_t>(count));
    return data;
}

TEST(SparseFiles, StaySparseWhenCopiedOrMoved) {
    // Holes in the middle, everywhere, at the start and at the end. In hole-at-start.img the only
    // data is the last 4 KiB of 64 MiB; in data-then-hole.img the first 12 KiB are data and the
    // last 4 KiB are checked as hole.
    const SparseFile files[] = {
        {"two-blocks.img", 1LL << 30, {0, 1LL << 29}, 4096},
        {"hole-only.img", 1LL << 30, {}, 0},
        {"hole-at-start.img", 64LL << 20, {(64LL << 20) - 4096}, 0},
        {"data-then-hole.img", 64LL << 20, {0, 4096, 8192}, (64LL << 20) - 4096},
    };
    const struct {
        const char* name;
        std::function<bool(TempTree&, const std::string&)> copy;  // src/<file> to dst/<file>
    } ways[] = {
        {"CopyOneFile",
         [](TempTree& t, const std::string& name) {
             return platform::CopyOneFile(t.Path("src/" + name), t.Path("dst/" + name));
         }},
        {"CopyTree",
         [](TempTree& t, const std::string&) {
             return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", kBoth);
         }},
        {"MoveTreeByCopy",
         [](TempTree& t, const std::string&) {
             return platform::MoveTreeByCopy(t.Path("src/"), t.Path("dst/"), "*.*", kBoth);
         }},
        {"MovePathAcrossVolumes",
         [](TempTree& t, const std::string& name) {
             // Source and target share a volume here, where a plain rename would keep the holes by
             // itself. The EXDEV error makes MovePath take the way it needs between volumes.
             FailNext(Fault::CrossDevice, t.Path("src/" + name), 1, EXDEV);
             return platform::MovePath(t.Path("src/" + name), t.Path("dst/" + name));
         }},
    };
    for (const auto& way : ways) {
        for (const SparseFile& file : files) {
            SCOPED_TRACE(std::string(way.name) + " " + file.name);
            // Each pair of way and file gets a fresh tree: the moves take the source away, and the
            // tree calls would otherwise handle files of earlier rounds too.
            TempTree tree;
            tree.CreateDir("src");
            tree.CreateDir("dst");
            WriteSparse(tree.Path(std::string("src/") + file.name), file);
            // Measured before the call, because after a move the source is gone.
            const long long allocated = Allocated(tree.Path(std::string("src/") + file.name));

            ASSERT_TRUE(way.copy(tree, file.name));

            const std::string copy = tree.Path(std::string("dst/") + file.name);
            EXPECT_EQ(platform::PathKind(copy), file.size);
            // The margin allows for a file system that lays out the copy a little differently. It
            // is tiny beside the holes: hole-only.img may take some 64 KiB, not the 1 GiB it would
            // need if written out.
            EXPECT_LE(Allocated(copy), allocated + 64 * 1024);
            for (const long long offset : file.dataAt) {
                EXPECT_EQ(ReadAt(copy, offset, kBlock.size()), kBlock) << offset;
            }
            EXPECT_EQ(ReadAt(copy, file.holeAt, kBlock.size()), std::string(kBlock.size(), '\0'));
        }
    }
}

#endif

}  // namespace
