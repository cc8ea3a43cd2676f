// What the lists and windows read of the backup tools' results: a folder's row marks, found by
// name, and the background work where only the newest request counts.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "backup/folder_marks.h"
#include "backup/latest_job.h"
#include "backup_fixture.h"
#include "support/temp_tree.h"

namespace {

using backup::CompareState;
using backup::Side;
using backup_test::kBaseTime;
using backup_test::kSecond;
using backup_test::MakeFile;
using testing_support::TempTree;

// Nothing else holds the progress, so no one can ask this compare to stop. The comparison is moved
// out of the result and belongs to the caller.
backup::Comparison CompareOf(const TempTree& left, const TempTree& right) {
    backup::Progress progress;
    return std::move(*backup::CompareFolders(left.Root(), right.Root(), {}, progress));
}

// Files made without a time share kBaseTime, so only the cases below differ: one is 60 seconds
// newer on the left, one exists only on the left in a subfolder, one only on the right, and one
// has its accents composed on the left and decomposed on the right.
TEST(FolderMarks, GiveEachRowOfAShownFolderItsMarkByName) {
    TempTree left;
    TempTree right;
    MakeFile(left, "docs/same.txt", "x");
    MakeFile(right, "docs/same.txt", "x");
    MakeFile(left, "docs/newer.txt", "x", kBaseTime + 60 * kSecond);
    MakeFile(right, "docs/newer.txt", "x");
    MakeFile(left, "docs/sub/gone.txt", "x");
    // The folder must exist on the right too: then "sub" itself is identical on both sides and
    // only its count tells of gone.txt.
    right.CreateDir("docs/sub");
    MakeFile(left, "docs/été.txt", "x");
    MakeFile(right, "docs/e\xCC\x81te\xCC\x81.txt", "x");
    MakeFile(right, "docs/new.txt", "x");
    const backup::Comparison comparison = CompareOf(left, right);

    const backup::FolderMarks leftMarks(comparison, Side::Left, "docs");
    ASSERT_TRUE(leftMarks.Covers());
    EXPECT_EQ(leftMarks.Find("same.txt")->state, CompareState::Identical);
    EXPECT_FALSE(leftMarks.Find("same.txt")->Differs());
    EXPECT_EQ(leftMarks.Find("newer.txt")->state, CompareState::NewerHere);
    EXPECT_EQ(leftMarks.Find("sub")->state, CompareState::Identical);
    EXPECT_EQ(leftMarks.Find("sub")->differingBelow, 1u);
    EXPECT_TRUE(leftMarks.Find("sub")->Differs());
    EXPECT_TRUE(leftMarks.Find("été.txt")->otherForm);
    // A name of the other side, or one made since the compare, has no mark here.
    EXPECT_FALSE(leftMarks.Find("new.txt"));
    EXPECT_FALSE(leftMarks.Find("made-since.txt"));
    // The three are newer.txt, sub/gone.txt and new.txt, which counts although it has no row on
    // the left. A name that differs only in its form does not count.
    EXPECT_EQ(leftMarks.FolderMark().differingBelow, 3u);

    const backup::FolderMarks rightMarks(comparison, Side::Right, "docs");
    EXPECT_EQ(rightMarks.Find("newer.txt")->state, CompareState::OlderHere);
    EXPECT_EQ(rightMarks.Find("new.txt")->state, CompareState::OnlyHere);
    EXPECT_TRUE(rightMarks.Find("e\xCC\x81te\xCC\x81.txt")->otherForm);

    // A folder the compare never met and a path that names a file are not covered; "" is the
    // compared root itself.
    EXPECT_FALSE(backup::FolderMarks(comparison, Side::Left, "elsewhere").Covers());
    EXPECT_FALSE(backup::FolderMarks(comparison, Side::Left, "docs/same.txt").Covers());
    EXPECT_TRUE(backup::FolderMarks(comparison, Side::Right, "").Covers());
}

// Bounds the waits, so that a job which never signals or never stops fails the test instead of
// hanging it.
constexpr auto kPatience = std::chrono::seconds(20);

// Waits, within reason, until the work is asked to stop.
bool WaitUntilStopped(const backup::Progress& progress) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!progress.Stopped()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

TEST(LatestJob, ANewerRequestStopsTheOlderAndOnlyItsResultIsReady) {
    std::promise<std::uint64_t> readyNumber;
    std::atomic<int> readyCalls{0};
    backup::LatestJob<std::string> job([&](std::uint64_t number) {
        // A promise can be set only once and would throw on a second call. Further calls are
        // therefore just counted, and the check of readyCalls at the end reports them.
        if (readyCalls++ == 0) {
            readyNumber.set_value(number);
        }
    });
    std::promise<void> firstRunning;
    std::promise<bool> firstSawStop;
    const std::uint64_t first = job.Start([&](backup::Progress& progress) {
        firstRunning.set_value();
        firstSawStop.set_value(WaitUntilStopped(progress));
        return std::optional<std::string>("ancien");
    });
    // The second request must find the first one at work; started earlier, it might replace a job
    // that had not begun and would never report seeing the stop.
    ASSERT_EQ(firstRunning.get_future().wait_for(kPatience), std::future_status::ready);
    EXPECT_TRUE(job.Current().running);
    std::future<bool> stopped = firstSawStop.get_future();
    const std::uint64_t second = job.Start([](backup::Progress& progress) {
        progress.scan.entries = 42;
        return std::optional<std::string>("nouveau");
    });
    ASSERT_EQ(stopped.wait_for(kPatience), std::future_status::ready);
    // False here would mean that the first work gave up after kPatience without being asked to
    // stop.
    EXPECT_TRUE(stopped.get());
    std::future<std::uint64_t> ready = readyNumber.get_future();
    ASSERT_EQ(ready.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(ready.get(), second);
    // The replaced request has no result, although its work did return "ancien". The newest one
    // hands its result over once, and a second Take finds nothing.
    EXPECT_FALSE(job.Take(first));
    EXPECT_EQ(job.Take(second), "nouveau");
    EXPECT_FALSE(job.Take(second));
    EXPECT_EQ(job.Current().entries, 42u);
    EXPECT_EQ(readyCalls.load(), 1);
}

// The order is forced: the work reports that it runs, Cancel is called, and only then is the work
// let go. It therefore checks Stopped() after the cancel.
TEST(LatestJob, ACancelledWorkLeavesNothingToTake) {
    std::promise<void> running;
    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();
    std::atomic<bool> readyCalled{false};
    std::uint64_t number = 0;
    {
        backup::LatestJob<int> job([&](std::uint64_t) { readyCalled = true; });
        number = job.Start([&](backup::Progress& progress) {
            running.set_value();
            release.wait();
            // Were the cancel not passed on, the work would return 7 and the checks below would
            // see a result or a ready call.
            return progress.Stopped() ? std::optional<int>() : std::optional<int>(7);
        });
        ASSERT_EQ(running.get_future().wait_for(kPatience), std::future_status::ready);
        job.Cancel();
        released.set_value();
        // The destructor waits for the work's thread.
        EXPECT_FALSE(job.Take(number));
    }
    // Read after the block, when the job's thread has ended and no late call can follow.
    EXPECT_FALSE(readyCalled.load());
}

}  // namespace
