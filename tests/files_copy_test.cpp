// File and tree copy on real folders: what must be replaced is replaced whole, what must
// not be touched stays byte for byte, and no failure leaves a partial or temporary file.
#include <fcntl.h>
#include <sys/stat.h>

#include "files_fault_cases.h"
#include "platform/files.h"

namespace {

using namespace files_test;

const std::string kBig = Bytes(1 << 20, 3);

void SourceAndOldTarget(TempTree& t) {
    t.CreateFile("src/a.txt", "new content");
    t.CreateFile("dst/a.txt", "old");
}

// A source tree with a subfolder, a file without extension and a hidden one.
void SourceTree(TempTree& t) {
    t.CreateFile("src/a.txt", "alpha");
    t.CreateFile("src/README", "no extension");
    t.CreateFile("src/.hidden", "dot file");
    t.CreateFile("src/sub/b.bin", Bytes(5000, 1));
    t.CreateDir("src/sub/empty");
}

// ... and a target folder that already holds a same-named file and one of its own.
void TreeAndTarget(TempTree& t) {
    SourceTree(t);
    t.CreateFile("dst/a.txt", "old alpha");
    t.CreateFile("dst/own.txt", "target only");
}

void TreeCopied(Snapshot& s) {
    CopyBranch(s, "src", "dst");
}

bool CopyTreeBoth(TempTree& t) {
    return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", kBoth);
}

const FaultCase kCopyCases[] = {
    {"FileOntoItself", [](TempTree& t) { t.CreateFile("a.txt", "keep"); },
     [](TempTree& t) { return platform::CopyOneFile(t.Path("a.txt"), t.Path("a.txt")); }, false,
     nullptr},
    {"FileOntoItsHardLink",
     [](TempTree& t) {
         t.CreateFile("a.txt", "keep");
         ASSERT_EQ(link(t.Path("a.txt").c_str(), t.Path("b.txt").c_str()), 0);
     },
     [](TempTree& t) { return platform::CopyOneFile(t.Path("a.txt"), t.Path("b.txt")); }, false,
     nullptr},
    {"FileOntoLinkToItself",
     [](TempTree& t) {
         t.CreateFile("a.txt", "keep");
         Link(t.Path("a.txt"), t.Path("b.txt"));
     },
     [](TempTree& t) { return platform::CopyOneFile(t.Path("a.txt"), t.Path("b.txt")); }, false,
     nullptr},
    {"FileReplacesExistingTarget", SourceAndOldTarget,
     [](TempTree& t) { return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("dst/a.txt")); },
     true, [](Snapshot& s) { s["dst/a.txt"] = s["src/a.txt"]; }},
    {"FileOntoReadOnlyTarget",
     [](TempTree& t) {
         SourceAndOldTarget(t);
         MakeReadOnly(t.Path("dst/a.txt"));
     },
     [](TempTree& t) { return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("dst/a.txt")); },
     false, nullptr},
    {"FileOntoFolder",
     [](TempTree& t) {
         t.CreateFile("src/a.txt", "data");
         t.CreateFile("dst/a.txt/inside", "kept");
     },
     [](TempTree& t) { return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("dst/a.txt")); },
     false, nullptr},
    {"FileIntoMissingFolder", [](TempTree& t) { t.CreateFile("src/a.txt", "data"); },
     [](TempTree& t) {
         return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("nowhere/a.txt"));
     },
     false, nullptr},
    {"MissingSourceFile", [](TempTree& t) { t.CreateFile("dst/a.txt", "old"); },
     [](TempTree& t) { return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("dst/a.txt")); },
     false, nullptr},
    {"LockedSourceKeepsOldTarget", SourceAndOldTarget,
     [](TempTree& t) {
         FailNext(Fault::Open, t.Path("src/a.txt"), 1, EBUSY);
         return platform::CopyOneFile(t.Path("src/a.txt"), t.Path("dst/a.txt"));
     },
     false, nullptr},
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
         return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", platform::kTreeRecurse);
     },
     false,
     [](Snapshot& s) {
         const std::string kept = s["dst/a.txt"];
         TreeCopied(s);
         s["dst/a.txt"] = kept;
     }},
    {"TreeWithoutRecursionSkipsSubfolders", TreeAndTarget,
     [](TempTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.*", 0); }, true,
     [](Snapshot& s) {
         for (const char* name : {"a.txt", "README", ".hidden"}) {
             s[std::string("dst/") + name] = s[std::string("src/") + name];
         }
     }},
    {"TreePatternTakesMatchingFilesOnly", TreeAndTarget,
     [](TempTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("dst/"), "*.bin", kBoth); },
     true,
     [](Snapshot& s) {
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
         RemoveBranch(s, "dst/sub");
         s["dst/sub"] = file;
     }},
    {"TreeTargetParentMissing", TreeAndTarget,
     [](TempTree& t) {
         return platform::CopyTree(t.Path("src/"), t.Path("none/dst/"), "*.*", kBoth);
     },
     false, nullptr},
    {"TreeSourceMissing", [](TempTree& t) { t.CreateDir("dst"); },
     [](TempTree& t) {
         return platform::CopyTree(t.Path("src/"), t.Path("dst/new/"), "*.*", kBoth);
     },
     false, nullptr},
    {"TreeOntoItself", TreeAndTarget,
     [](TempTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("src/"), "*.*", kBoth); },
     false, nullptr},
    // With no file in it, no file copier's own check can refuse the copy: the tree's ends must.
    {"TreeOntoItselfThroughALinkHoldingOnlyFolders",
     [](TempTree& t) {
         t.CreateDir("src/sub/empty");
         Link(t.Path("src"), t.Path("lien"));
     },
     [](TempTree& t) { return platform::CopyTree(t.Path("src/"), t.Path("lien/"), "*.*", kBoth); },
     false, nullptr},
    {"TreeIntoItsOwnSubfolder", TreeAndTarget,
     [](TempTree& t) {
         return platform::CopyTree(t.Path("src/"), t.Path("src/sub/copy/"), "*.*", kBoth);
     },
     false, nullptr},
    {"TreeCopiesLinksAsLinks",
     [](TempTree& t) {
         TreeAndTarget(t);
         t.CreateFile("outside/secret", "not to be copied");
         Link(t.Path("outside"), t.Path("src/out"));
         Link("..", t.Path("src/sub/loop"));
     },
     CopyTreeBoth, true, TreeCopied},
    {"TreeGoesOnAfterLockedFile", TreeAndTarget,
     [](TempTree& t) {
         FailNext(Fault::Open, t.Path("src/sub/b.bin"), 1, EACCES);
         return CopyTreeBoth(t);
     },
     false,
     [](Snapshot& s) {
         TreeCopied(s);
         s.erase("dst/sub/b.bin");
     }},
    {"TreeWithManyFilesReportsTheOneThatFailed",
     [](TempTree& t) {
         for (int i = 0; i < 64; ++i) {
             t.CreateFile("src/many/f" + std::to_string(i) + ".dat", Bytes(3000 + i, char(i)));
         }
         t.CreateDir("dst");
     },
     [](TempTree& t) {
         FailNext(Fault::Open, t.Path("src/many/f17.dat"), 1, EBUSY);
         return CopyTreeBoth(t);
     },
     false,
     [](Snapshot& s) {
         TreeCopied(s);
         s.erase("dst/many/f17.dat");
     }},
    {"TreeDiskFull",
     [](TempTree& t) {
         TreeAndTarget(t);
         t.CreateFile("src/sub/big", kBig);
     },
     [](TempTree& t) { return WithFileSizeLimit(64 * 1024, [&] { return CopyTreeBoth(t); }); },
     false,
     [](Snapshot& s) {
         TreeCopied(s);
         s.erase("dst/sub/big");
     }},
};

TEST_P(FaultTable, LeavesExactlyWhatItShould) {
    Run();
}

INSTANTIATE_TEST_SUITE_P(Copy, FaultTable, testing::ValuesIn(kCopyCases), CaseName);

// Permissions the process's umask would take bits of (group and others' write) among them.
TEST(CopyOneFile, KeepsPermissionsAndModificationTime) {
    TempTree tree;
    const mode_t before = umask(022);
    for (const mode_t mode : {0750u, 0777u, 0444u, 0600u}) {
        const std::string source =
            tree.CreateFile("a" + std::to_string(mode) + ".sh", "#!/bin/sh\n");
        ASSERT_EQ(chmod(source.c_str(), mode), 0);
        const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
        ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
        const std::string target = tree.Path("b" + std::to_string(mode) + ".sh");

        ASSERT_TRUE(platform::CopyOneFile(source, target));

        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
        EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
    }
    umask(before);
}

// A large file with little data: a disk image, a database, a download being made.
struct SparseFile {
    const char* name;
    long long size;
    std::vector<long long> dataAt;  // 4 KiB of data at each offset, holes everywhere else
    long long holeAt;
};

const std::string kBlock = Bytes(4096, 11);

void WriteSparse(const std::string& path, const SparseFile& file) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    for (const long long offset : file.dataAt) {
        ASSERT_EQ(pwrite(fd, kBlock.data(), kBlock.size(), offset),
                  static_cast<ssize_t>(kBlock.size()));
    }
    ASSERT_EQ(ftruncate(fd, file.size), 0);
    close(fd);
}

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
    data.resize(count < 0 ? 0 : static_cast<size_t>(count));
    return data;
}

TEST(SparseFiles, StaySparseWhenCopiedOrMoved) {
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
             FailNext(Fault::CrossDevice, t.Path("src/" + name), 1, EXDEV);
             return platform::MovePath(t.Path("src/" + name), t.Path("dst/" + name));
         }},
    };
    for (const auto& way : ways) {
        for (const SparseFile& file : files) {
            SCOPED_TRACE(std::string(way.name) + " " + file.name);
            TempTree tree;
            tree.CreateDir("src");
            tree.CreateDir("dst");
            WriteSparse(tree.Path(std::string("src/") + file.name), file);
            const long long allocated = Allocated(tree.Path(std::string("src/") + file.name));

            ASSERT_TRUE(way.copy(tree, file.name));

            const std::string copy = tree.Path(std::string("dst/") + file.name);
            EXPECT_EQ(platform::PathKind(copy), file.size);
            EXPECT_LE(Allocated(copy), allocated + 64 * 1024);
            for (const long long offset : file.dataAt) {
                EXPECT_EQ(ReadAt(copy, offset, kBlock.size()), kBlock) << offset;
            }
            EXPECT_EQ(ReadAt(copy, file.holeAt, kBlock.size()), std::string(kBlock.size(), '\0'));
        }
    }
}

TEST(PathKind, TellsMissingFolderAndFileSize) {
    TempTree tree;
    tree.CreateFile("five", "12345");
    tree.CreateDir("folder");
    Link(tree.Path("nowhere"), tree.Path("dangling"));
    const struct {
        std::string path;
        long long kind;
    } cases[] = {
        {"", platform::kPathMissing},
        {tree.Path("absent"), platform::kPathMissing},
        {tree.Path("folder"), platform::kPathFolder},
        {tree.Path("folder/"), platform::kPathFolder},
        {tree.Path("five"), 5},
        {tree.Path("dangling"), static_cast<long long>(tree.Path("nowhere").size())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::PathKind(c.path), c.kind) << c.path;
    }
}

}  // namespace
