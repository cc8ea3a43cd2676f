#include "platform/filelist/folder_read.h"

#include <atomic>
#include <chrono>

#include "platform/toolkit.h"

namespace platform::filelist {
namespace {

// Under this, nobody sees the window wait, and nothing else gets to run in between.
constexpr std::chrono::milliseconds kGlance{10};
constexpr std::chrono::milliseconds kLook{10};

std::atomic<int> gUnderWay{0};

// What the waiting has seen of the reading's answers so far.
struct Answers {
    std::uint64_t seen = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

// Waits until the reading finished, went quiet for kQuietMs or `until` came; whether it
// finished.
bool WaitForAnswers(FolderRead& read, Answers& answers,
                    std::chrono::steady_clock::time_point until) {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(read.mutex);
    while (!read.finished) {
        const Clock::time_point now = Clock::now();
        const std::uint64_t steps = read.progress.steps.load();
        if (steps != answers.seen) {
            answers.seen = steps;
            answers.last = now;
        } else if (!read.progress.fileSystemDone.load() &&
                   now - answers.last >= std::chrono::milliseconds(kQuietMs)) {
            return false;
        }
        if (now >= until) {
            return false;
        }
        read.done.wait_for(lock, std::min<Clock::duration>(kLook, until - now));
    }
    return true;
}

}  // namespace

void StartFolderRead(const std::shared_ptr<FolderRead>& read, std::function<void()> whenDone) {
    gUnderWay.fetch_add(1);
    RunDetached([read, whenDone = std::move(whenDone)] {
        WatchAttempt watched = FolderWatcher::AddWatch(read->watch);
        std::vector<Row> rows;
        if (read->folder.empty()) {
            rows = DriveRows(read->order);
            read->progress.fileSystemDone.store(true);
        } else if (auto got = ReadFolderRows(read->folder, read->pattern, read->order, read->stop,
                                             &read->progress)) {
            rows = std::move(*got);
        }
        {
            const std::lock_guard lock(read->mutex);
            read->watched = watched;
            read->rows = std::move(rows);
            read->finished = true;
        }
        read->done.notify_all();
        whenDone();
        // Once what it posted is queued, so that whoever saw none left under way finds it.
        gUnderWay.fetch_sub(1);
    });
}

bool WaitWhileAnswered(FolderRead& read) {
    Answers answers;
    const auto start = std::chrono::steady_clock::now();
    if (WaitForAnswers(read, answers, start + kGlance)) {
        return true;
    }
    bool finished = false;
    RunWithUiAlive([&] {
        finished = WaitForAnswers(read, answers, std::chrono::steady_clock::time_point::max());
    });
    return finished;
}

int ReadsUnderWay() {
    return gUnderWay.load();
}

}  // namespace platform::filelist
