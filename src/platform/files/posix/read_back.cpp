#include "platform/files/posix/read_back.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace platform::posix {
namespace {

// O_DIRECT wants the buffer, the offsets and the lengths aligned to the device's logical block;
// 4096 covers every block size in use, and large reads keep a fast device busy.
constexpr size_t kAlignment = 4096;
constexpr size_t kReadSize = 4 << 20;

struct FreeAligned {
    void operator()(void* memory) const { free(memory); }
};

char* AlignedBuffer() {
    thread_local std::unique_ptr<void, FreeAligned> buffer([] {
        void* memory = nullptr;
        return posix_memalign(&memory, kAlignment, kReadSize) == 0 ? memory : nullptr;
    }());
    return static_cast<char*>(buffer.get());
}

// Whether none of the pages of [from, from + length) of the file is in the cache.
bool RangeUncached(int fd, off_t from, off_t length) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* view = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, fd, from);
    if (view == MAP_FAILED) {
        return false;
    }
    std::vector<unsigned char> resident((static_cast<size_t>(length) + page - 1) / page);
    const bool known = mincore(view, static_cast<size_t>(length), resident.data()) == 0;
    munmap(view, static_cast<size_t>(length));
    return known && std::none_of(resident.begin(), resident.end(),
                                 [](unsigned char pages) { return (pages & 1) != 0; });
}

// Some file systems open a file for direct reads and then refuse the reads themselves (the FUSE
// drivers of FAT and exFAT answer EPERM).
bool DirectReadRefused(int error) {
    return error == EINVAL || error == EPERM || error == EOPNOTSUPP;
}

std::string PathOfOpen(int fd) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return path;
}

}  // namespace

ReadBack::ReadBack(int copy, const BeforeReadBack& before)
    : copy_(copy), before_(before), reach_(PathOfOpen(copy)) {}

ReadBack::~ReadBack() {
    StopReader();
}

void ReadBack::StopReader() {
    if (!reader_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    reader_.join();
}

int ReadBack::Start() {
    if (AlignedBuffer() == nullptr) {
        return ENOMEM;
    }
    direct_.Reset(open(reach_.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECT));
    return direct_.Valid() || errno == EINVAL ? 0 : errno;
}

void ReadBack::Written(off_t written) {
    if (!direct_.Valid() || written - started_ < kStep) {
        return;
    }
    while (written - started_ >= kStep) {
        sync_file_range(copy_, started_, kStep, SYNC_FILE_RANGE_WRITE);
        started_ += kStep;
    }
    {
        const std::lock_guard lock(mutex_);
        ready_ = started_;
    }
    if (!reader_.joinable()) {
        reader_ = std::thread([this] { ReadWhileWritten(); });
    } else {
        changed_.notify_one();
    }
}

void ReadBack::ReadWhileWritten() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return ending_ || ready_ > read_; });
        if (ready_ <= read_) {
            return;
        }
        lock.unlock();
        const int error = ReadFlushedRange(read_);
        lock.lock();
        if (error != 0) {
            error_ = error;
            return;
        }
    }
}

int ReadBack::ReadFlushedRange(off_t from) {
    // Flushed first: the range's write-back, started when it was complete, is waited for.
    if (sync_file_range(copy_, from, kStep,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                            SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
        return errno;
    }
    if (before_) {
        before_(reach_, from, from + kStep);
    }
    if (!plain_.Valid()) {
        plain_.Reset(open(reach_.c_str(), O_RDONLY | O_CLOEXEC));
        if (!plain_.Valid()) {
            return errno;
        }
    }
    // The range's pages are clean now, and nothing maps them: they go. Pages that come back
    // meanwhile come from the device, as only the writer, past this range, changes the copy.
    if (const int error = posix_fadvise(plain_.Get(), from, kStep, POSIX_FADV_DONTNEED)) {
        return error;
    }
    const bool direct = !directRefused_ && !RangeUncached(plain_.Get(), from, kStep);
    return ReadRange(direct ? direct_.Get() : plain_.Get(), direct, from, from + kStep);
}

int ReadBack::ReadRange(int fd, bool direct, off_t from, off_t to) {
    char* buffer = AlignedBuffer();
    if (buffer == nullptr) {
        return ENOMEM;
    }
    for (off_t at = from; at < to;) {
        const ssize_t count =
            pread(fd, buffer, static_cast<size_t>(std::min<off_t>(to - at, kReadSize)), at);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && direct && at == from && DirectReadRefused(errno)) {
            directRefused_ = true;
            return ReadThroughEmptiedCache(from, to);
        }
        if (count < 0) {
            return errno;
        }
        if (count == 0) {
            break;
        }
        hasher_.Update(buffer, static_cast<size_t>(count));
        // A short direct read is the end of the copy (direct reads go on from aligned offsets
        // only): one shorter than written leaves the hashes different.
        if (direct && static_cast<size_t>(count) < kReadSize && at + count < to) {
            break;
        }
        at += count;
    }
    read_ = to;
    return 0;
}

int ReadBack::ReadThroughEmptiedCache(off_t from, off_t to) {
    if (!plain_.Valid()) {
        plain_.Reset(open(reach_.c_str(), O_RDONLY | O_CLOEXEC));
        if (!plain_.Valid()) {
            return errno;
        }
    }
    // The range is flushed: its pages are clean and can be dropped.
    const off_t length = to - from > kStep ? 0 : to - from;
    if (const int error = posix_fadvise(plain_.Get(), from, length, POSIX_FADV_DONTNEED)) {
        return error;
    }
    return ReadRange(plain_.Get(), false, from, to);
}

int ReadBack::Finish(off_t size, ContentHash& hash) {
    // To the end of the copy as the device holds it, whatever length it has there: lengths
    // stay aligned, the last read is short.
    constexpr off_t kToTheEnd = std::numeric_limits<off_t>::max() / 2;
    StopReader();
    if (error_ != 0) {
        return error_;
    }
    if (before_) {
        before_(reach_, read_, size);
    }
    // Only clean pages can be dropped: the caller's fdatasync wrote them back.
    const int error = direct_.Valid() && !directRefused_
                          ? ReadRange(direct_.Get(), true, read_, kToTheEnd)
                          : ReadThroughEmptiedCache(read_, kToTheEnd);
    if (error == 0) {
        hash = hasher_.Digest();
    }
    return error;
}

}  // namespace platform::posix
