/*
 * Keeps a list of planned faults, each bound to a device and inode. FailNext adds to it, and each
 * matching PlannedError call uses up one planned failure and returns its error.
 */
#include "platform/files/posix/fault_injection.h"

#include <fcntl.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace platform::fault_injection {
namespace {

struct PlannedFault {
    Fault fault;
    dev_t device;
    ino_t inode;
    int remaining;
    int error;
};

// Guarded by gMutex; gArmed only says whether the list may be non-empty.
std::mutex gMutex;
std::vector<PlannedFault> gFaults;
std::atomic<bool> gArmed{false};

}  // namespace

void FailNext(Fault fault, const std::string& path, int count, int error) {
    struct stat st;
    // A path that cannot be looked up plans nothing, silently, so the item must exist first.
    if (lstat(path.c_str(), &st) != 0 || count <= 0) {
        return;
    }
    const std::lock_guard lock(gMutex);
    gFaults.push_back({fault, st.st_dev, st.st_ino, count, error});
    gArmed = true;
}

void ClearFaults() {
    const std::lock_guard lock(gMutex);
    gFaults.clear();
    gArmed = false;
}

int PlannedError(Fault fault, const struct stat& item) {
    if (!gArmed.load(std::memory_order_relaxed)) {
        return 0;
    }
    const std::lock_guard lock(gMutex);
    for (auto& planned : gFaults) {
        // Plans for the same item and fault are spent in the order they were added: two EIO, then
        // one EBUSY, give EIO, EIO, EBUSY, 0. Spent entries stay listed until ClearFaults.
        if (planned.fault == fault && planned.device == item.st_dev &&
            planned.inode == item.st_ino && planned.remaining > 0) {
            --planned.remaining;
            return planned.error;
        }
    }
    return 0;
}

int PlannedError(Fault fault, int dir, const char* name) {
    struct stat st;
    if (!gArmed.load(std::memory_order_relaxed) ||
        fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return 0;
    }
    return PlannedError(fault, st);
}

}  // namespace platform::fault_injection
