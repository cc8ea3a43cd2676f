// The Windows list over a FUSE volume that stops answering, as a dead share or a stalled stick
// does (tests/volumes/test_volume.cpp, mounted by the run's fixture as root, since the user Wine
// runs as cannot mount): a panel on a folder that does not answer shows it at once as one it
// cannot read, the other panel goes on, and the rows come once the volume answers again. A
// drive letter on such a volume holds Wine's own mount manager, and every Wine program that
// starts meanwhile: the drive list's case is on the real-Windows test plan.
#include <cstdio>

#include "win32/filelist_win32_fixture.h"
#include "win32/support/test_volume_win32.h"

namespace {

using namespace filelist_win32_test;
using platform::ControlEventType;

constexpr int kOtherList = 43;
constexpr int kWaitMs = 10000;

class DeadVolumeList : public FileListFixture {
protected:
    void SetUp() override {
        FileListFixture::SetUp();
        if (!win_test::TestVolumeMounted()) {
            GTEST_SKIP() << "no test volume: the fixture mounts one only as root, with FUSE";
        }
        ASSERT_EQ(win_test::TestVolumeCommand("release\nlimit " +
                                              std::to_string(win_test::kTestVolumeStallLimitMs)),
                  "ok\nok");
        volumeFolder_ = win_test::TestVolumeFolder();
        tree_.MakeFile("ici.txt", "ici");
        Create(tree_.Root());
        Create(tree_.Root(), 0, kOtherList, 320);
    }
    void TearDown() override {
        if (!volumeFolder_.empty()) {
            win_test::TestVolumeCommand("release");
            DestroyWindow(List(kOtherList));
        }
        FileListFixture::TearDown();
    }

    // Shows `folder` in the list and notes how long the program's loop was held meanwhile.
    static void ShowNoted(const std::string& folder, const char* what) {
        const ULONGLONG start = GetTickCount64();
        platform::SetFileListFolder(kList, folder);
        const ULONGLONG held = GetTickCount64() - start;
        testing::Test::RecordProperty(std::string(what) + "_held_ms", static_cast<int>(held));
        std::printf("%s: the list held the program for %llu ms\n", what, held);
    }

    std::string volumeFolder_;
};

// Stalls of the lookups of names: Wine lists one folder at a time in a process, and opens files
// in its server, so that a stalled listing would hold every list and a stalled open every
// Wine program; real Windows has neither.
TEST_F(DeadVolumeList, AFolderThatDoesNotAnswerShowsAtOnceAndItsRowsComeWhenItAnswers) {
    ASSERT_EQ(win_test::TestVolumeCommand("stall getattr"), "ok");
    ShowNoted(volumeFolder_, "stalled_folder");
    ASSERT_TRUE(win_test::TestVolumeStalls());
    // A folder it cannot read yet, while the volume still holds the reading.
    EXPECT_EQ(Names(), std::vector<std::string>({".."}));
    EXPECT_EQ(platform::FileListFolder(kList), volumeFolder_);
    // The other panel reads its own folder meanwhile.
    platform::SetFileListFolder(kOtherList, tree_.Root());
    EXPECT_EQ(Names(kOtherList), std::vector<std::string>({"..", "ici.txt"}));
    EXPECT_TRUE(win_test::TestVolumeStalls());

    ASSERT_EQ(win_test::TestVolumeCommand("release"), "ok");
    EXPECT_TRUE(WaitForReport(ControlEventType::Change, kWaitMs));
    EXPECT_EQ(Names(), std::vector<std::string>({"..", "deux.txt", "un.txt"}));
}

TEST_F(DeadVolumeList, AListLeavesAFolderThatDoesNotAnswerForOneThatDoes) {
    ASSERT_EQ(win_test::TestVolumeCommand("stall getattr"), "ok");
    platform::SetFileListFolder(kList, volumeFolder_);
    ASSERT_TRUE(win_test::TestVolumeStalls());
    platform::SetFileListFolder(kList, tree_.Root());
    EXPECT_EQ(Names(), std::vector<std::string>({"..", "ici.txt"}));

    // The reading left behind ends, and its rows are not taken for the folder shown now.
    ASSERT_EQ(win_test::TestVolumeCommand("release"), "ok");
    EXPECT_TRUE(win_toolkit::PumpUntil([] { return win_test::TestVolumeCommand("stalled") == "0"; },
                                       kWaitMs));
    platform::ProcessPendingToolkitEvents();
    EXPECT_EQ(Names(), std::vector<std::string>({"..", "ici.txt"}));
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
}

}  // namespace
