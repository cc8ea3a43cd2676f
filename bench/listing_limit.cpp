/*
 * Measures how fast the machine can list a folder: the calling thread reads names straight from
 * the kernel and queues them in batches, while worker threads fetch each name's status. Once all
 * names are read, the caller closes the queue, helps to empty it and adds up what each thread saw.
 * The clock runs from before the folder is opened until the threads are joined, so starting them
 * counts too.
 */
#include "bench/listing_limit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace filelist_bench {
namespace {

constexpr std::size_t kBufferBytes = 1 << 16;
// As many names as the list hands its workers at a time.
constexpr std::size_t kBatchNames = 1024;

// The layout in which getdents64 fills the buffer. Records vary in length, so the next one is
// found by reclen, not by the size of this struct.
struct LinuxDirent64 {
    std::uint64_t ino;
    std::int64_t off;
    unsigned short reclen;
    unsigned char type;
    char name[];
};

struct Batch {
    std::vector<char> names;  // one after the other, each with its zero
    std::size_t count = 0;
};

class Queue {
public:
    void Add(Batch batch) {
        {
            const std::lock_guard lock(mutex_);
            batches_.push_back(std::move(batch));
        }
        ready_.notify_one();
    }
    void Close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }
    // False only when the queue is closed and empty, so batches added before Close are still
    // handed out.
    bool Take(Batch& batch) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !batches_.empty() || closed_; });
        if (batches_.empty()) {
            return false;
        }
        batch = std::move(batches_.front());
        batches_.pop_front();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Batch> batches_;
    bool closed_ = false;
};

// The status a list row needs of every name of the batch.
long long StatBatch(int folder, const Batch& batch) {
    long long seen = 0;
    const char* name = batch.names.data();
    for (std::size_t i = 0; i < batch.count; ++i) {
        struct statx st;
        // Links are followed, so one whose target is gone fails here and is not counted, like a
        // file removed since its name was read.
        if (statx(folder, name, AT_STATX_DONT_SYNC,
                  STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME, &st) == 0) {
            ++seen;
        }
        name += std::strlen(name) + 1;
    }
    return seen;
}

long long StatBatches(int folder, Queue& queue) {
    // A handle of the thread's own, as the list's workers have.
    const int own = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    long long seen = 0;
    Batch batch;
    while (queue.Take(batch)) {
        seen += StatBatch(own >= 0 ? own : folder, batch);
    }
    if (own >= 0) {
        close(own);
    }
    return seen;
}

}  // namespace

double ListingLimitMs(const std::string& folder, int threads, long long& entries) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        entries = 0;
        return 0;
    }
    Queue queue;
    std::vector<std::thread> workers;
    // One slot per thread, the caller's at 0. The size is fixed before a worker starts, so each
    // can write its own slot without a lock.
    std::vector<long long> seen(static_cast<std::size_t>(std::max(1, threads)), 0);
    std::vector<char> buffer(kBufferBytes);
    Batch batch;
    for (;;) {
        const long got = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
        if (got <= 0) {
            break;
        }
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer.data() + at);
            at += entry->reclen;
            const char* name = entry->name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                continue;
            }
            batch.names.insert(batch.names.end(), name, name + std::strlen(name) + 1);
            if (++batch.count == kBatchNames) {
                queue.Add(std::move(batch));
                // Moving a batch empties its names but leaves count at 1024, so a fresh one is
                // needed.
                batch = Batch{};
                // Each full batch starts a worker until threads - 1 are running. With 8 threads,
                // 3,000 names fill two batches and start two workers; the last 952 names are
                // queued after the loop.
                if (workers.size() + 1 < seen.size()) {
                    const std::size_t slot = workers.size() + 1;
                    workers.emplace_back([&, slot] { seen[slot] = StatBatches(fd, queue); });
                }
            }
        }
    }
    if (batch.count > 0) {
        queue.Add(std::move(batch));
    }
    // Must come before the caller's own StatBatches, which would otherwise wait for ever once the
    // queue is empty.
    queue.Close();
    seen[0] = StatBatches(fd, queue);
    for (std::thread& worker : workers) {
        worker.join();
    }
    // The workers open their own handles from this one, or fall back on it, so it is closed only
    // after they are joined.
    close(fd);
    entries = 0;
    for (const long long count : seen) {
        entries += count;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace filelist_bench
