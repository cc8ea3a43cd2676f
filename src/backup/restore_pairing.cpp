#include "backup/restore_pairing.h"

#include <string_view>
#include <unordered_map>

#include "platform/files.h"

namespace backup {
namespace {

// Modification times within this of each other are one time: FAT keeps them to two seconds.
constexpr std::int64_t kTimeTolerance = 2'000'000'000;

}  // namespace

std::vector<std::optional<std::size_t>> PairEntries(const std::vector<platform::EntryFacts>& backup,
                                                    const std::vector<platform::EntryFacts>& live) {
    std::vector<std::optional<std::size_t>> partners(backup.size());
    std::unordered_map<std::string_view, std::size_t> byName;
    byName.reserve(live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        byName.emplace(live[i].name, i);
    }
    std::vector<bool> taken(live.size(), false);
    std::vector<std::size_t> unpaired;
    for (std::size_t i = 0; i < backup.size(); ++i) {
        if (const auto found = byName.find(backup[i].name); found != byName.end()) {
            partners[i] = found->second;
            taken[found->second] = true;
        } else {
            unpaired.push_back(i);
        }
    }
    // Names the system takes for one although their bytes differ (case, where names ignore
    // it): only the few names left unpaired are compared one with another.
    std::vector<std::size_t> liveLeft;
    for (std::size_t i = 0; i < live.size() && !unpaired.empty(); ++i) {
        if (!taken[i]) {
            liveLeft.push_back(i);
        }
    }
    for (const std::size_t i : unpaired) {
        for (std::size_t& j : liveLeft) {
            if (j != live.size() && platform::SamePathText(backup[i].name, live[j].name)) {
                partners[i] = j;
                j = live.size();
                break;
            }
        }
    }
    return partners;
}

LiveAge CompareLiveTime(std::int64_t live, std::int64_t backup) {
    if (live > backup + kTimeTolerance) {
        return LiveAge::Newer;
    }
    if (live < backup - kTimeTolerance) {
        return LiveAge::Older;
    }
    return LiveAge::Same;
}

}  // namespace backup
