// The restore itself: the plan's entries walked in order, each live file a rule replaces sent
// to the recycle bin first (or set aside beside itself where its volume has none), each
// restored file written aside and named once complete, everything made durable at the end.
// Nothing live is ever deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backup/restore_names.h"
#include "backup/restore_plan.h"
#include "platform/restore_files.h"

namespace backup {

enum class RestoreRule : std::uint8_t {
    IgnoreExisting,  // only what is missing here is restored
    ReplaceOlder,    // and what is older here
    KeepBoth,        // what exists here stays; the backup's comes beside it, named as restored
    ReplaceAll,      // everything that differs
};

struct RestoreOptions {
    RestoreRule rule = RestoreRule::IgnoreExisting;
    // Each restored file is read back from the device and compared with the backup's bytes.
    bool verify = false;
    // The moment the names of this restore show.
    LocalMoment when;
    // Test seam: see platform::PlaceCopyRequest::beforeReadBack. Files are copied on several
    // threads: it may be called on any of them, and on several at once.
    platform::BeforeReadBack beforeReadBack;
};

enum class RestoreOutcome : std::uint8_t {
    Restored,  // in place (new, or the live one replaced)
    KeptBoth,  // beside the live one, under its restored name
    Skipped,   // left as it is here (identical, or kept by the rule)
    Failed,    // see `error`, `differs`, `blockedBy`
};

// What became of one entry, handed back as soon as it is done, in the plan's order.
struct RestoreItemReport {
    std::size_t entry = 0;
    RestoreOutcome outcome = RestoreOutcome::Skipped;
    platform::LiveFate fate = platform::LiveFate::None;  // of the live item it replaced
    std::string setAsideAs;                              // with LiveFate::SetAside
    std::string placedAs;                                // the name it was restored under
    int error = 0;                                       // the system's error of a failure
    bool differs = false;  // the copy on the device is not what the backup holds
    // The entry's folder could not be made or was not restored: nothing of it was tried.
    bool blockedBy = false;
};

struct RestoreFailure {
    std::string relative;  // under the backup folder
    int error = 0;
    bool differs = false;
    bool blocked = false;
    bool unreadable = false;  // a backup folder that could not be read (from the plan)
};

struct RestoreSummary {
    std::int64_t restored = 0;  // files in place, new or replacing a live one
    std::int64_t skipped = 0;
    std::int64_t keptBoth = 0;
    std::int64_t recycled = 0;  // live items in the recycle bin
    std::int64_t setAside = 0;  // live items renamed beside themselves
    std::int64_t verified = 0;  // files read back and found as the backup holds them
    bool checked = false;       // the restore verified what it wrote
    std::vector<RestoreFailure> failures;
    int flushError = 0;  // the final flush failed: nothing can be called durable
    // The backup paths of the failed entries, for a retry of only those (PlanRestore).
    std::vector<std::string> Retry() const;
};

// Runs the plan on the calling thread (a walk's worker), calling `report` after each entry in
// the plan's order, then flushes the live folder's volume. The summary is complete when it
// returns; the caller may say "terminée" only then.
RestoreSummary RunRestore(const RestorePlan& plan, const RestoreOptions& options,
                          const std::function<void(const RestoreItemReport&)>& report);

}  // namespace backup
