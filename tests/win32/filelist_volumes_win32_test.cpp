// The Windows list over a FUSE volume that stops answering, as a dead share or a stalled stick
// does (tests/volumes/test_volume.cpp, mounted by the run's fixture as root, since the user Wine
// runs as cannot mount): a panel on a folder that does not answer shows it at once as one it
// cannot read, the other panel goes on, and the rows come once the volume answers again. A
// drive letter on such a volume holds Wine's own mount manager, and every Wine program that
// starts meanwhile: the drive list's case is on the real-Windows test plan.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "win32/filelist_win32_fixture.h"

namespace {

using namespace filelist_win32_test;
using platform::ControlEventType;
using win_test::ToWide;

constexpr int kOtherList = 43;
// Every stall of the volume ends by itself after this long, so that a list that waits for
// one fails its test in bounded time instead of hanging the run.
constexpr int kStallLimitMs = 6000;
constexpr int kWaitMs = 10000;

// The fixture's folder, as Wine names it: the volume at cle\, the relay of its commands in
// asks\ (Wine has no Unix socket to speak to the volume itself).
std::wstring FixtureFolder() {
    std::wstring folder = ToWide(KV_TEST_VOLUME_DIR);
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    return folder;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadWhole(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Commands of the volume's control (one a line), through the fixture's relay; the answers, one
// a line, "" when none came within kWaitMs.
std::string VolumeCommand(const std::string& lines) {
    static int asked = 0;
    const std::wstring base = FixtureFolder() + L"\\asks\\" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++asked);
    {
        std::ofstream out(std::filesystem::path(base + L".tmp"), std::ios::binary);
        out << lines << '\n';
    }
    // Whole, or not at all, when the relay looks.
    if (!MoveFileExW((base + L".tmp").c_str(), (base + L".ask").c_str(), 0)) {
        return {};
    }
    const std::wstring answer = base + L".answer";
    win_toolkit::PumpUntil([&] { return Exists(answer); }, kWaitMs);
    std::string text = ReadWhole(answer);
    DeleteFileW(answer.c_str());
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// Whether an operation of the volume waits now: the list did not wait for it.
bool VolumeStalls() {
    return VolumeCommand("wait-stalled 1 5000") == "ok";
}

class DeadVolumeList : public FileListFixture {
protected:
    void SetUp() override {
        FileListFixture::SetUp();
        if (!Exists(FixtureFolder() + L"\\cle\\dossier")) {
            GTEST_SKIP() << "no test volume: the fixture mounts one only as root, with FUSE";
        }
        ASSERT_EQ(VolumeCommand("release\nlimit " + std::to_string(kStallLimitMs)), "ok\nok");
        volumeFolder_ = platform::wtf8::FromWide(FixtureFolder()) + "\\cle\\dossier\\";
        tree_.MakeFile("ici.txt", "ici");
        Create(tree_.Root());
        Create(tree_.Root(), 0, kOtherList, 320);
    }
    void TearDown() override {
        if (!volumeFolder_.empty()) {
            VolumeCommand("release");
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
    ASSERT_EQ(VolumeCommand("stall getattr"), "ok");
    ShowNoted(volumeFolder_, "stalled_folder");
    ASSERT_TRUE(VolumeStalls());
    // A folder it cannot read yet, while the volume still holds the reading.
    EXPECT_EQ(Names(), std::vector<std::string>({".."}));
    EXPECT_EQ(platform::FileListFolder(kList), volumeFolder_);
    // The other panel reads its own folder meanwhile.
    platform::SetFileListFolder(kOtherList, tree_.Root());
    EXPECT_EQ(Names(kOtherList), std::vector<std::string>({"..", "ici.txt"}));
    EXPECT_TRUE(VolumeStalls());

    ASSERT_EQ(VolumeCommand("release"), "ok");
    EXPECT_TRUE(WaitForReport(ControlEventType::Change, kWaitMs));
    EXPECT_EQ(Names(), std::vector<std::string>({"..", "deux.txt", "un.txt"}));
}

TEST_F(DeadVolumeList, AListLeavesAFolderThatDoesNotAnswerForOneThatDoes) {
    ASSERT_EQ(VolumeCommand("stall getattr"), "ok");
    platform::SetFileListFolder(kList, volumeFolder_);
    ASSERT_TRUE(VolumeStalls());
    platform::SetFileListFolder(kList, tree_.Root());
    EXPECT_EQ(Names(), std::vector<std::string>({"..", "ici.txt"}));

    // The reading left behind ends, and its rows are not taken for the folder shown now.
    ASSERT_EQ(VolumeCommand("release"), "ok");
    EXPECT_TRUE(win_toolkit::PumpUntil([] { return VolumeCommand("stalled") == "0"; }, kWaitMs));
    platform::ProcessPendingToolkitEvents();
    EXPECT_EQ(Names(), std::vector<std::string>({"..", "ici.txt"}));
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
}

}  // namespace
