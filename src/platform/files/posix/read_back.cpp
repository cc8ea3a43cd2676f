#include "platform/files/posix/read_back.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>

#include "platform/files/content_hasher.h"
#include "platform/files/posix/posix_util.h"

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

int HashWhole(int fd, char* buffer, ContentHash& hash) {
    ContentHasher hasher;
    off_t at = 0;
    for (;;) {
        const ssize_t count = pread(fd, buffer, kReadSize, at);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return errno;
        }
        if (count == 0) {
            break;
        }
        hasher.Update(buffer, static_cast<size_t>(count));
        at += count;
    }
    hash = hasher.Digest();
    return 0;
}

}  // namespace

int HashAsOnDevice(const std::string& path, ContentHash& hash) {
    char* buffer = AlignedBuffer();
    if (buffer == nullptr) {
        return ENOMEM;
    }
    Fd direct(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECT));
    if (direct.Valid()) {
        return HashWhole(direct.Get(), buffer, hash);
    }
    if (errno != EINVAL) {
        return errno;
    }
    Fd plain(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!plain.Valid()) {
        return errno;
    }
    // Only clean pages can be dropped: written back first.
    if (fdatasync(plain.Get()) != 0) {
        return errno;
    }
    if (const int error = posix_fadvise(plain.Get(), 0, 0, POSIX_FADV_DONTNEED)) {
        return error;
    }
    return HashWhole(plain.Get(), buffer, hash);
}

}  // namespace platform::posix
