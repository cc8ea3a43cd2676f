/*
 * Waits for a reading on another thread and gives up once its step counter has stood still too
 * long. WaitWhileAnswered first blocks the caller for the glance, then waits on inside
 * RunWithUiAlive with no time limit of its own; both stretches share one Answers, so quiet time
 * from the first counts in the second.
 */
#include "platform/filelist/read_progress.h"

#include <algorithm>
#include <chrono>

#include "platform/toolkit.h"

namespace platform::filelist {
namespace {

constexpr std::chrono::milliseconds kLook{10};

// What the waiting has seen of the reading's answers so far.
struct Answers {
    std::uint64_t seen = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

// Waits until the reading finished, went quiet for kQuietMs or `until` came; whether it
// finished.
bool WaitForAnswers(const ReadProgress& progress, ReadEnd& end, Answers& answers,
                    std::chrono::steady_clock::time_point until) {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(end.mutex);
    while (!end.finished) {
        const Clock::time_point now = Clock::now();
        const std::uint64_t steps = progress.steps.load();
        if (steps != answers.seen) {
            answers.seen = steps;
            answers.last = now;
        } else if (!progress.fileSystemDone.load() &&
                   now - answers.last >= std::chrono::milliseconds(kQuietMs)) {
            return false;
        }
        if (now >= until) {
            return false;
        }
        // Steps are not told through `done`, so the wait wakes at least every 10 ms to look at the
        // counter, and sooner when `until` is nearer.
        end.done.wait_for(lock, std::min<Clock::duration>(kLook, until - now));
    }
    return true;
}

}  // namespace

bool WaitWhileAnswered(const ReadProgress& progress, ReadEnd& end,
                       std::chrono::milliseconds glance) {
    Answers answers;
    const auto start = std::chrono::steady_clock::now();
    if (glance.count() > 0 && WaitForAnswers(progress, end, answers, start + glance)) {
        return true;
    }
    // When the glance ended on quiet rather than on time, this wait gives up at once too, unless a
    // step or the end came since.
    bool finished = false;
    RunWithUiAlive([&] {
        finished =
            WaitForAnswers(progress, end, answers, std::chrono::steady_clock::time_point::max());
    });
    return finished;
}

}  // namespace platform::filelist
