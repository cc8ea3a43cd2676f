// The progress window and the long calls: layout and texts, topmost, closing twice, close
// requests that are neither obeyed nor queued, and timers that keep firing while a long
// file-system call runs.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "fileops/long_call.h"
#include "fileops/progress_window.h"
#include "fileops_scene.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "support/toolkit_probe.h"

namespace {

using fileops_test::Scene;

// Opens the real progress window and checks its layout, its closing and its refusal of close
// requests, then passes callables to RunLongFileCall while a TickCounter watches the timers.
// ShowProgressWindow returns the handle that the platform queries and CloseProgressWindow take
// afterwards. The callables handed to RunLongFileCall return a bool, which comes back to the test
// as the result of the call.
const std::string kCopyText = "Copie des fichiers en cours...";

TEST(ProgressWindow, ShowsTheTextOverAnEmptyLineAndTheFixedLineAboveEverything) {
    Scene s;
    const int window = vireo::ShowProgressWindow(kCopyText);
    ASSERT_GE(window, 0);
    EXPECT_NE(window, ids::kMainWindow);
    EXPECT_TRUE(platform::IsWindowOpen(window));
    EXPECT_EQ(platform::WindowTitle(window), "Please wait...");
    EXPECT_EQ(platform::WindowClientWidth(window), 360);
    EXPECT_EQ(platform::WindowClientHeight(window), 150);
    EXPECT_TRUE(platform::IsWindowTopmost(window));
    // Two CRLF pairs in a row give the empty line between the caller's text and the fixed
    // sentence.
    EXPECT_EQ(platform::ControlText(ids::kProgressMessage),
              "Copie des fichiers en cours...\r\n\r\nPatientez s'il vous plaît...");
    EXPECT_EQ(platform::ControlGeometry(ids::kProgressPicture),
              (platform::Geometry{0, 0, 145, 145}));
    EXPECT_EQ(platform::ControlGeometry(ids::kProgressMessage),
              (platform::Geometry{150, 20, 200, 90}));
    // The bar lies inside the message's rectangle: it covers y 90 to 105 where the message covers
    // 20 to 110, with 25 pixels left free on each side.
    EXPECT_EQ(platform::ControlGeometry(ids::kProgressBar), (platform::Geometry{175, 90, 150, 15}));
    for (const int control : {ids::kProgressPicture, ids::kProgressMessage, ids::kProgressBar}) {
        EXPECT_EQ(testing_support::WindowOfControl(control), window) << control;
    }
    // Controls made afterwards belong to the main window again.
    ASSERT_TRUE(platform::CreateTextLabel(999, 0, 0, 10, 10, "après", 0));
    EXPECT_EQ(testing_support::WindowOfControl(999), ids::kMainWindow);

    EXPECT_EQ(vireo::CloseProgressWindow(window), 0);
    EXPECT_FALSE(platform::IsWindowOpen(window));
    EXPECT_FALSE(platform::ControlExists(ids::kProgressMessage));
    // A handle already closed, -1 and the main window's handle must all give 0 and close nothing.
    EXPECT_EQ(vireo::CloseProgressWindow(window), 0);
    EXPECT_EQ(vireo::CloseProgressWindow(-1), 0);
    EXPECT_EQ(vireo::CloseProgressWindow(ids::kMainWindow), 0);
    EXPECT_TRUE(platform::IsWindowOpen(ids::kMainWindow));
}

TEST(ProgressWindow, ACloseRequestIsIgnoredAndNeverReachesTheQueue) {
    Scene s;
    const int window = vireo::ShowProgressWindow(kCopyText);
    ASSERT_GE(window, 0);
    // Empties the queue first, so the loop below judges events that came after the close request.
    platform::DiscardPendingEvents();

    EXPECT_FALSE(testing_support::AskToCloseAsUser(window));
    platform::ProcessPendingToolkitEvents();

    EXPECT_TRUE(platform::IsWindowOpen(window));
    while (platform::HasPendingEvents()) {
        EXPECT_NE(platform::WaitForEventFor(0), platform::EventKind::CloseRequest);
    }
    vireo::CloseProgressWindow(window);
}

TEST(RunLongFileCall, TimersKeepFiringWhileTheCallRuns) {
    const testing_support::TickCounter ticks;

    // The call only returns once a tick arrived, which needs the user-interface thread to run
    // meanwhile; the bound only keeps a broken helper from hanging the test.
    const bool result = vireo::RunLongFileCall([&] {
        // At most 10000 sleeps of 1 ms, so roughly ten seconds or more without a tick before the
        // callable gives up and returns false.
        for (int i = 0; i < 10000 && ticks.Ticks() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ticks.Ticks() > 0;
    });
    EXPECT_TRUE(result);
    // A callable that returns false shows that the result is the callable's own, not just a sign
    // that it finished.
    EXPECT_FALSE(vireo::RunLongFileCall([] { return false; }));
}

TEST(RunLongFileCall, ALargeFileCopyLeavesTheTimersRunning) {
    testing_support::TempTree tree;
    const std::string source = tree.Path("gros.bin");
    {
        // The stream lives in its own block, so it is flushed and closed before the copy reads the
        // file.
        std::ofstream file(source, std::ios::binary);
        const std::string block = files_test::Bytes(1 << 20, 'g');
        for (int i = 0; i < 384; ++i) {
            ASSERT_TRUE(file.write(block.data(), static_cast<std::streamsize>(block.size())));
        }
    }
    const int window = vireo::ShowProgressWindow(kCopyText);
    int ticks = 0;
    {
        // The count is copied out because the counter ends with this block, before the window is
        // closed.
        const testing_support::TickCounter counter;
        const bool copied = vireo::RunLongFileCall(
            [&] { return platform::CopyOneFile(source, tree.Path("copie.bin")); });
        ticks = counter.Ticks();
        EXPECT_TRUE(copied);
    }
    vireo::CloseProgressWindow(window);
    EXPECT_GT(ticks, 0);
    // 384 blocks of 1 << 20 bytes make 402653184 bytes, and the copy must have exactly that size.
    EXPECT_EQ(platform::PathKind(tree.Path("copie.bin")), 384LL << 20);
}

}  // namespace
