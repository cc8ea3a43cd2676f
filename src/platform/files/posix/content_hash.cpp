/*
 * Hashes a regular file by feeding its bytes piece by piece to a ContentHasher and returning the
 * digest. On failure the result is empty, and an errno value goes out through the pointer if the
 * caller gave one.
 */
#include "platform/content_hash.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/files/content_hasher.h"
#include "platform/files/posix/posix_util.h"

namespace platform {
namespace {

constexpr size_t kReadSize = 256 * 1024;

std::optional<ContentHash> Failed(int error, int* out) {
    if (out != nullptr) {
        *out = error;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ContentHash> HashFileContent(const std::string& path, int* error) {
    const std::string native = posix::NativePath(path);
    // Non-blocking so that a fifo in place of the file cannot hang the read.
    posix::Fd in(open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    if (!in.Valid() || fstat(in.Get(), &st) != 0) {
        return Failed(errno, error);
    }
    // Judged on the open descriptor, so the answer holds for the very file that is read, even if
    // the path changes meanwhile.
    if (!S_ISREG(st.st_mode)) {
        return Failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, error);
    }
    posix_fadvise(in.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // Each thread keeps its buffer for later calls, so hashing many files does not allocate 256
    // KiB for each.
    thread_local std::unique_ptr<char[]> buffer(new char[kReadSize]);
    ContentHasher hasher;
    for (;;) {
        // Short reads do no harm, as only a count of 0 ends the loop: 600 KiB may arrive as 256,
        // 256 and 88.
        const ssize_t count = read(in.Get(), buffer.get(), kReadSize);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return Failed(errno, error);
        }
        if (count == 0) {
            break;
        }
        hasher.Update(buffer.get(), static_cast<size_t>(count));
    }
    if (error != nullptr) {
        *error = 0;
    }
    return hasher.Digest();
}

}  // namespace platform
