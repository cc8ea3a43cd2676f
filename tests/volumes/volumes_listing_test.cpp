// The file lists over a volume that stops answering, fails or goes away: the window keeps
// answering, the other panel stays usable, and what the list shows follows the volume.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "platform/filelist/file_list_widget.h"
#include "platform/shell.h"
#include "volumes/volume_scene.h"

namespace volumes_test {
namespace {

using vireo::kLeftPanel;
using vireo::kRightPanel;

class VolumeListing : public VolumeScene {
protected:
    void SetUp() override {
        VolumeScene::SetUp();
        if (IsSkipped()) {
            return;
        }
        volume.Backing().CreateFile("photos/été.jpg", "soleil");
        volume.Backing().CreateFile("photos/hiver.jpg", "neige");
        volume.Backing().CreateDir("photos/album");
        photos = volume.Root() + "photos/";
    }

    const std::vector<std::string> kPhotos = {"..", "album", "été.jpg", "hiver.jpg"};
    const std::vector<std::string> kRight = {"..", "deux.txt", "un.txt"};
    std::string photos;
};

// Whichever operation the volume stops answering, the list shows the folder at once as one it
// cannot read yet, and its rows once the volume answers again.
TEST_F(VolumeListing, ShowsAStalledFolderAtOnceAndItsRowsOnceItAnswers) {
    for (const char* kind : {"getattr", "opendir", "readdir"}) {
        SCOPED_TRACE(kind);
        Show(kLeftPanel, left);
        volume.Stall(kind);
        UiGapMeter meter;
        meter.During([&] { Show(kLeftPanel, photos); });
        EXPECT_EQ(platform::FileListFolder(ids::kLeftList), photos);
        EXPECT_EQ(Names(ids::kLeftList), std::vector<std::string>{".."});
        EXPECT_EQ(platform::ControlText(ids::kLeftPath), photos);
        meter.During([&] { ExpectUsable(kRightPanel, right, kRight); });
        EXPECT_LT(meter.Report(std::string("showing a folder, ") + kind + " stalled"),
                  kMostUiStallMs);
        EXPECT_TRUE(volume.WaitStalled(1, 2000));

        volume.Release();
        EXPECT_TRUE(WaitUntil([&] { return Names(ids::kLeftList) == kPhotos; }, 5000));
        // The list reports its late rows as a change, so the count is true again.
        EXPECT_TRUE(
            WaitUntil([] { return platform::ControlText(ids::kLeftCount) == "3 fichiers"; }, 5000));
    }
}

TEST_F(VolumeListing, LeavingAStalledFolderShowsTheNextAtOnceAndNeverTheLateRows) {
    volume.Stall("readdir");
    Show(kLeftPanel, photos);
    ASSERT_TRUE(volume.WaitStalled(1, 2000));
    UiGapMeter meter;
    meter.During([&] { Show(kLeftPanel, left); });
    EXPECT_EQ(Names(ids::kLeftList), (std::vector<std::string>{"..", "local.txt"}));
    EXPECT_LT(meter.Report("leaving a stalled folder"), kMostUiStallMs);

    volume.Release();
    EXPECT_TRUE(WaitUntil([] { return platform::filelist::ReadsUnderWay() == 0; }, 5000));
    platform::ProcessPendingToolkitEvents();
    EXPECT_EQ(Names(ids::kLeftList), (std::vector<std::string>{"..", "local.txt"}));
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), left);
}

// A change seen in a watched folder of a volume that then stops answering: the re-list waits
// on its worker, and going elsewhere does not wait for it.
TEST_F(VolumeListing, WatchingAStalledFolderNeverHoldsTheWindow) {
    Show(kLeftPanel, photos);
    ASSERT_EQ(Names(ids::kLeftList), kPhotos);
    volume.Stall("readdir");
    UiGapMeter meter;
    // Made through the volume, so that the list's watch sees it.
    const int made = open((photos + "nouveau.jpg").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(made, 0);
    close(made);
    EXPECT_TRUE(WaitUntil([&] { return volume.Command("stalled") == "1"; }, 5000));
    meter.During([&] { ExpectUsable(kRightPanel, right, kRight); });
    meter.During([&] { Show(kLeftPanel, left); });
    EXPECT_EQ(Names(ids::kLeftList), (std::vector<std::string>{"..", "local.txt"}));
    EXPECT_LT(meter.Report("watching a stalled folder, then leaving it"), kMostUiStallMs);
}

TEST_F(VolumeListing, TheDriveListNeverWaitsOnAStalledMount) {
    volume.Stall("getattr");
    UiGapMeter meter;
    std::vector<std::string> roots;
    // The file operations read the drive list on the user-interface thread too.
    meter.During([&] { roots = platform::DriveRoots(); });
    EXPECT_NE(std::find(roots.begin(), roots.end(), volume.Root()), roots.end());
    meter.During([&] { Show(kLeftPanel, ""); });
    // The stalled volume is listed, as it was read; other tests may mount and unmount volumes
    // meanwhile, so the rest of the list is not compared here.
    const std::vector<std::string> shown = Names(ids::kLeftList);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "/");
    EXPECT_NE(std::find(shown.begin(), shown.end(), volume.Root()), shown.end());
    meter.During([&] { ExpectUsable(kRightPanel, right, kRight); });
    EXPECT_LT(meter.Report("the drive list with a stalled mount"), kMostUiStallMs);
}

// Opening an item of a volume that stopped answering, or asking for its properties: the item is
// looked at on a worker, so the window keeps answering (its timers run) and can still be closed;
// the call returns once the volume answers.
TEST_F(VolumeListing, LookingAtAnItemOfAStalledVolumeKeepsTheWindowAnswering) {
    constexpr int kObservedMs = 300;
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> calls = {
        {"open", [](const std::string& path) { platform::ShellOpenFileError(path); }},
        {"explore", [](const std::string& path) { platform::ShellExploreFolderError(path); }},
        {"properties", [](const std::string& path) { platform::ShellShowProperties(path); }},
    };
    // A program that waits on the user-interface thread fails in bounded time.
    volume.LimitStalls(5000);
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        Show(kLeftPanel, photos);
        // A name the kernel has not looked up yet, which it has to ask the volume about (one
        // that is not there: nothing is started whatever the desktop has).
        const std::string item = std::string("absent-") + name;
        volume.Stall("getattr");
        UiGapMeter meter;
        const ReleaseOnceWaitedOn release(volume, kObservedMs);
        call(photos + item);
        EXPECT_TRUE(release.WaitedOn()) << "the call never waited on the volume";
        EXPECT_LT(meter.Report(std::string("looking at an item of a stalled volume, ") + name),
                  kMostUiStallMs);
        volume.Release();
    }
}

// A list on a volume that goes away shows its folder as one that no longer exists (the ".."
// row alone), and its rows again once the volume is back; the window answers throughout.
TEST_F(VolumeListing, AVanishedVolumeShowsAsGoneAndComesBack) {
    struct Case {
        const char* name;
        bool killed;
    };
    for (const Case& c : {Case{"unmounted", false}, Case{"server killed, then unmounted", true}}) {
        SCOPED_TRACE(c.name);
        Show(kLeftPanel, photos);
        Show(kRightPanel, volume.Root());
        ASSERT_EQ(Names(ids::kLeftList), kPhotos);
        ASSERT_EQ(Names(ids::kRightList), (std::vector<std::string>{"..", "photos"}));
        UiGapMeter meter;
        // The volume goes and comes back from another thread, so that the window's answers
        // are the program's alone.
        std::future<void> gone = std::async(std::launch::async, [&] {
            if (c.killed) {
                volume.Kill();
            }
            volume.Unmount();
        });
        EXPECT_TRUE(WaitUntil(
            [&] {
                return gone.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
                       Names(ids::kLeftList) == std::vector<std::string>{".."} &&
                       Names(ids::kRightList) == std::vector<std::string>{".."};
            },
            5000));
        // As for any folder that went away, the fields keep the folder the user was in.
        EXPECT_EQ(platform::ControlText(ids::kLeftPath), photos);

        std::future<bool> back = std::async(std::launch::async, [&] { return volume.Remount(); });
        EXPECT_TRUE(WaitUntil(
            [&] {
                return back.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
                       Names(ids::kLeftList) == kPhotos &&
                       Names(ids::kRightList) == std::vector<std::string>{"..", "photos"};
            },
            5000));
        ASSERT_TRUE(back.get());
        EXPECT_LT(meter.Report(std::string("a volume ") + c.name + " and back"), kMostUiStallMs);
        volume.LimitStalls(kStallLimitMs);
    }
}

}  // namespace
}  // namespace volumes_test
