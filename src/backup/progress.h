// How far a background work of the backup tools got, and the request to stop it, shared
// between the thread that runs it and the one that shows it.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/tree_scan.h"

namespace backup {

struct Progress {
    // Entries read (both trees of a compare count), and the request to stop.
    platform::ScanProgress scan;
    // Bytes read so far and to read in all, for a compare by content.
    std::atomic<std::uint64_t> bytesRead{0};
    std::atomic<std::uint64_t> bytesToRead{0};

    bool Stopped() const { return scan.stop.load(std::memory_order_relaxed); }
    void Stop() { scan.stop.store(true); }
};

}  // namespace backup
