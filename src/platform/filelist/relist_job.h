// One re-list of a shown folder under way on a worker.
#pragma once

#include <QtGlobal>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "platform/filelist/row.h"
#include "platform/filelist/row_changes.h"

namespace platform::filelist {

// The worker owns everything here until it reports; the list reads it only after the report,
// or after raising `stop` and joining the worker.
struct RelistJob {
    unsigned id = 0;
    std::thread worker;
    std::atomic<bool> stop{false};
    std::optional<std::vector<Row>> rows;  // nothing when stopped
    RowChanges changes;
    qint64 costMs = 0;
};

}  // namespace platform::filelist
