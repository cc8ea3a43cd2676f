// Closing the program's window while a long call never returns (a worker stuck in the kernel)
// ends the process with exit code 0 after the grace; a call that returns within the grace goes
// on, and the request then waits in the queue as any event.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "platform/events.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "support/toolkit_probe.h"

namespace {

constexpr int kWindow = 0;
// Past the second during which a long call holds input back.
constexpr int kAfterInputHeldMs = 1200;

class StuckCallClose : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_EQ(platform::OpenWindow(kWindow, 320, 200, "Programme", platform::kWindowSystemMenu),
                  kWindow);
        platform::EndProgramOnClose(kWindow);
    }
    void TearDown() override {
        platform::EndProgramOnClose(-1);
        platform::CloseWindowById(kWindow);
        platform::DiscardPendingEvents();
    }
};

TEST_F(StuckCallClose, ACallThatNeverReturnsEndsTheProcessWithExitCodeZero) {
    EXPECT_EXIT(
        {
            testing_support::Timeout ask(kAfterInputHeldMs,
                                         [] { testing_support::AskToCloseAsUser(kWindow); });
            // A worker that waits, as one in a call of a volume that stopped answering, far
            // past the grace (not for ever, so that a program that waits for it fails here).
            platform::RunWithUiAlive(
                [] { testing_support::HoldLikeAStuckCall(std::chrono::seconds(20)); });
            std::exit(3);  // the process waited for the call
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StuckCallClose, ACallThatReturnsInTimeGoesOnAndTheRequestWaits) {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    testing_support::Timeout ask(kAfterInputHeldMs,
                                 [] { testing_support::AskToCloseAsUser(kWindow); });
    testing_support::Timeout finish(kAfterInputHeldMs + platform::kCloseGraceMs / 2, [&] {
        const std::lock_guard lock(mutex);
        done = true;
        changed.notify_all();
    });
    const auto start = std::chrono::steady_clock::now();
    platform::RunWithUiAlive([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return done; });
    });
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(kAfterInputHeldMs + platform::kCloseGraceMs));
    EXPECT_EQ(platform::WaitForEventFor(0), platform::EventKind::CloseRequest);
    EXPECT_EQ(platform::EventWindow(), kWindow);
}

}  // namespace
