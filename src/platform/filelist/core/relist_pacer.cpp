/*
 * Keeps one re-list at a time and spaces them out. Next decides from the flags and the earliest
 * start time, Started hands out a ticket, and Finished accepts a result only while that ticket is
 * current. Left and Reset move the ticket on, so a late result is turned away.
 */
#include "platform/filelist/core/relist_pacer.h"

#include <algorithm>

namespace platform::filelist {

void RelistPacer::Reset() {
    wanted_ = false;
    running_ = false;
    ++ticket_;
    notBefore_ = {};
}

void RelistPacer::Left() {
    if (running_) {
        running_ = false;
        wanted_ = true;
        ++ticket_;
    }
}

RelistPacer::Decision RelistPacer::Next(Clock::time_point now, bool blocked) const {
    if (!wanted_ || running_ || blocked) {
        return {};
    }
    if (now < notBefore_) {
        // Rounded up so that the next question does not come too early: 0.3 ms left gives 1.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(notBefore_ - now);
        return {false, static_cast<int>(std::max<std::int64_t>(1, wait.count()))};
    }
    return {true, 0};
}

std::uint64_t RelistPacer::Started() {
    wanted_ = false;
    running_ = true;
    return ++ticket_;
}

bool RelistPacer::Finished(std::uint64_t ticket, std::chrono::milliseconds cost,
                           Clock::time_point now) {
    if (!running_ || ticket != ticket_) {
        return false;
    }
    running_ = false;
    // A cost of 300 ms delays the next start by 300 ms, one of 5 s by 1000.
    notBefore_ = now + std::clamp(cost, std::chrono::milliseconds(0),
                                  std::chrono::milliseconds(kChangeReportMaxMs));
    return true;
}

}  // namespace platform::filelist
