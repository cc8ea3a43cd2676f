// When a list reads its folder again after the folder changed on disk: the one rule of both
// systems. The folder watchers report a burst of changes once it has been quiet for a moment,
// and at least once a second while it goes on; the list then re-lists as soon as nothing else
// reads its rows, but after a re-list that cost some time it waits as long again (a second at
// most), so a folder that keeps changing is read at a bounded rate and the user-interface
// thread answers the user most of the time.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace platform::filelist {

// Quiet time after the last change of a burst before the watcher reports it, and the longest a
// burst of changes can hold its report back.
inline constexpr int kChangeSettleMs = 200;
inline constexpr int kChangeReportMaxMs = 1000;
// How long a watcher waits, from a change seen now, before it reports the burst that began
// `sinceBurstMs` ago: the quiet time, cut short so that the burst is reported in time.
inline int ReportWaitMs(std::int64_t sinceBurstMs) {
    return static_cast<int>(
        std::clamp<std::int64_t>(kChangeReportMaxMs - sinceBurstMs, 0, kChangeSettleMs));
}

class RelistPacer {
public:
    using Clock = std::chrono::steady_clock;

    // The watcher reported a change of the folder shown.
    void Changed() { wanted_ = true; }
    // Another folder is shown (or the list goes): nothing is wanted, and a re-list still under
    // way is of no use any more.
    void Reset();
    // The re-list under way is left because the rows it compares with change (a sort): it is
    // read again afterwards.
    void Left();

    struct Decision {
        bool start = false;
        // When not starting: in how many milliseconds to ask again; 0 for "not before the
        // next report or the end of what blocks it".
        int askAgainMs = 0;
    };
    // Whether to start a re-list now. `blocked`: the rows are being read or sorted otherwise.
    // A start is numbered (Started) and counts as under way until Finished.
    Decision Next(Clock::time_point now, bool blocked) const;
    // The re-list decided by Next starts; its number, which its result carries.
    std::uint64_t Started();
    // The re-list numbered `ticket` is done after `cost`; whether it is the one under way (its
    // rows may be shown). A re-list left or reset before reports nothing worth showing.
    bool Finished(std::uint64_t ticket, std::chrono::milliseconds cost, Clock::time_point now);

    bool Running() const { return running_; }
    bool Wanted() const { return wanted_; }

private:
    bool wanted_ = false;
    bool running_ = false;
    std::uint64_t ticket_ = 0;
    Clock::time_point notBefore_{};
};

}  // namespace platform::filelist
