// How the restore pairs the entries of a backup folder with those of the live folder and
// orders their times: the backup tools' own rules, so that what their compare shows as one
// pair is what a restore replaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/restore_files.h"

namespace backup {

// For each entry of `backup`, the index in `live` of the entry it pairs with, if any. Each live
// entry pairs with one backup entry at most.
std::vector<std::optional<std::size_t>> PairEntries(const std::vector<platform::EntryFacts>& backup,
                                                    const std::vector<platform::EntryFacts>& live);

// The live file against its backup copy.
enum class LiveAge : std::uint8_t { Same, Older, Newer };
LiveAge CompareLiveTime(std::int64_t live, std::int64_t backup);

}  // namespace backup
