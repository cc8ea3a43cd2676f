// A volume mounted somewhere inside a folder that is deleted or moved away: its content is
// never deleted, and the folders that lead to it stay. Mounted for real, so the tests need
// the right to mount (root); without it they say so and skip.

#include "files_fault_cases.h"
#include "platform/files.h"
#include "support/test_volumes.h"

namespace {

using namespace files_test;

struct MountCase {
    const char* name;
    bool bind;  // a folder of the same file system bound there, rather than a volume of its own
    std::function<int(TempTree&)> act;
    int expected;
    bool copied;  // whether the whole folder, the mounted content too, is at dst/src afterwards
};

void PrintTo(const MountCase& c, std::ostream* os) {
    *os << c.name;
}

int DeleteSource(TempTree& t) {
    return platform::DeleteTreeError(t.Path("src/"), "*.*", kBoth);
}
int MoveByCopy(TempTree& t) {
    return platform::MoveTreeByCopyError(t.Path("src/"), t.Path("dst/src/"), "*.*", kBoth);
}
int MoveAcross(TempTree& t) {
    FailNext(Fault::CrossDevice, t.Path("src"), 1, EXDEV);
    return platform::MovePathError(t.Path("src/"), t.Path("dst/src/"));
}

const MountCase kMountCases[] = {
    {"DeleteTreeKeepsAVolume", false, DeleteSource, EXDEV, false},
    {"DeleteTreeKeepsABindMount", true, DeleteSource, EXDEV, false},
    {"MoveByCopyKeepsAVolume", false, MoveByCopy, 0, true},
    {"MoveByCopyKeepsABindMount", true, MoveByCopy, 0, true},
    {"MoveAcrossVolumesKeepsAVolume", false, MoveAcross, EXDEV, true},
    {"MoveAcrossVolumesKeepsABindMount", true, MoveAcross, EXDEV, true},
};

class MountTable : public testing::TestWithParam<MountCase> {
protected:
    void TearDown() override { platform::fault_injection::ClearFaults(); }
    TempTree tree_;
};

TEST_P(MountTable, LeavesTheMountedContentAndTheWayToIt) {
    const MountCase& c = GetParam();
    TempTree& t = tree_;
    t.CreateFile("src/a.txt", "alpha");
    t.CreateFile("src/sub/b.txt", "beta");
    t.CreateFile("src/sub/other/c.txt", "gamma");
    t.CreateDir("src/sub/cle");
    t.CreateFile("elsewhere/kept.txt", "bound into the tree");
    t.CreateDir("dst");
    const testing_support::MountedHere mounted(t.Path("elsewhere"), t.Path("src/sub/cle"), c.bind);
    if (!mounted.Mounted()) {
        GTEST_SKIP() << "mounting is not allowed here (needs root)";
    }
    t.CreateFile("src/sub/cle/on-volume.txt", "on the mounted volume");
    Snapshot expected = Take(t.Root());
    if (c.copied) {
        CopyBranch(expected, "src", "dst/src");
    }
    RemoveBranch(expected, "src");
    const Snapshot mountedContent = Take(t.Path("src/sub/cle/"));
    for (const char* kept : {"src", "src/sub", "src/sub/cle"}) {
        expected[kept] = Describe(t.Path(kept));
    }
    for (const auto& [path, description] : mountedContent) {
        expected["src/sub/cle/" + path] = description;
    }

    EXPECT_EQ(c.act(t), c.expected);
    EXPECT_EQ(Take(t.Root()), expected);
}

INSTANTIATE_TEST_SUITE_P(Mounted, MountTable, testing::ValuesIn(kMountCases),
                         [](const testing::TestParamInfo<MountCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
