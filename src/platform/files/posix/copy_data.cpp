#include "platform/files/posix/copy_data.h"

#include <errno.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

#include "platform/files/posix/fault_injection.h"

namespace platform::posix {
namespace {

constexpr size_t kBufferSize = 256 * 1024;

int WriteAll(int out, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(out, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

// The portable way, also for files whose size the system does not know beforehand.
// `failAfterFirstChunk` is the planned read fault: it strikes once some data is written.
int CopyByReadWrite(int in, int out, int failAfterFirstChunk) {
    thread_local std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    for (;;) {
        const ssize_t count = read(in, buffer.get(), kBufferSize);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return failAfterFirstChunk;
        }
        if (const int error = WriteAll(out, buffer.get(), static_cast<size_t>(count))) {
            return error;
        }
        if (failAfterFirstChunk != 0) {
            return failAfterFirstChunk;
        }
    }
}

bool KernelCopyRefused(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBADF || error == EPERM || error == ETXTBSY;
}

}  // namespace

int CopyFileData(int in, const struct stat& source, int out) {
    const int readFault = fault_injection::PlannedError(fault_injection::Fault::Read, source);
    // Size 0 is also what /proc and /sys report for files that do have content.
    if (readFault != 0 || source.st_size == 0) {
        return CopyByReadWrite(in, out, readFault);
    }
    // A reflink shares the blocks and costs nothing, where the file system offers it.
    if (ioctl(out, FICLONE, in) == 0) {
        return 0;
    }
    const off_t size = source.st_size;
    off_t copied = 0;
    while (copied < size) {
        const ssize_t count =
            copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(size - copied), 0);
        if (count > 0) {
            copied += count;
            continue;
        }
        if (count == 0) {
            break;  // the source shrank meanwhile: what is left was copied
        }
        if (errno == EINTR) {
            continue;
        }
        if (copied == 0 && KernelCopyRefused(errno)) {
            return CopyByReadWrite(in, out, 0);
        }
        return errno;
    }
    // A file that grew meanwhile is copied as it was when its size was taken, as a copy
    // that had been started a moment earlier would have seen it.
    return 0;
}

}  // namespace platform::posix
