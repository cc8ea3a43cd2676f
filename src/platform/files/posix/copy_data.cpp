#include "platform/files/posix/copy_data.h"

#include <errno.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "platform/files/posix/fault_injection.h"

namespace platform::posix {
namespace {

constexpr size_t kBufferSize = 256 * 1024;
constexpr off_t kBlockUnit = 512;  // the unit of st_blocks

char* Buffer() {
    thread_local std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    return buffer.get();
}

int WriteAll(int out, const char* data, size_t size, off_t* at) {
    while (size > 0) {
        const ssize_t written = at ? pwrite(out, data, size, *at) : write(out, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
        if (at) {
            *at += written;
        }
    }
    return 0;
}

// The portable way, also for files whose size the system does not know beforehand. `fault`
// is the planned read fault (an errno value) or signal: it strikes once some data is written.
int CopyByReadWrite(int in, int out, int fault, bool signalAfterChunk) {
    for (;;) {
        const ssize_t count = read(in, Buffer(), kBufferSize);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return signalAfterChunk ? 0 : fault;
        }
        if (const int error = WriteAll(out, Buffer(), static_cast<size_t>(count), nullptr)) {
            return error;
        }
        if (signalAfterChunk) {
            kill(getpid(), fault);
            signalAfterChunk = false;
            fault = 0;
        }
        if (fault != 0) {
            return fault;
        }
    }
}

bool KernelCopyRefused(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBADF || error == EPERM || error == ETXTBSY;
}

// Copies `length` bytes at `offset` of `in` to the same place of `out`. `copied` says how many
// arrived: fewer when the source shrank meanwhile.
int CopyRange(int in, int out, off_t offset, off_t length, off_t& copied) {
    copied = 0;
    bool kernel = true;
    while (copied < length) {
        const size_t wanted = static_cast<size_t>(length - copied);
        if (kernel) {
            off_t from = offset + copied;
            off_t to = from;
            const ssize_t count = copy_file_range(in, &from, out, &to, wanted, 0);
            if (count > 0) {
                copied += count;
                continue;
            }
            if (count == 0) {
                return 0;
            }
            if (errno == EINTR) {
                continue;
            }
            if (copied != 0 || !KernelCopyRefused(errno)) {
                return errno;
            }
            kernel = false;
        }
        const ssize_t count = pread(in, Buffer(), std::min(wanted, kBufferSize), offset + copied);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count == 0 ? 0 : errno;
        }
        off_t at = offset + copied;
        if (const int error = WriteAll(out, Buffer(), static_cast<size_t>(count), &at)) {
            return error;
        }
        copied += count;
    }
    return 0;
}

// Only the data extents are copied; the holes between them stay holes, as the copy's length
// is set at the end. A file system that cannot tell holes reports one extent of all data.
int CopyExtents(int in, off_t size, int out) {
    off_t end = 0;
    while (end < size) {
        const off_t data = lseek(in, end, SEEK_DATA);
        if (data < 0 && errno != ENXIO) {
            return errno;
        }
        if (data < 0 || data >= size) {
            end = size;  // nothing but a hole up to the end
            break;
        }
        const off_t hole = lseek(in, data, SEEK_HOLE);
        if (hole < 0) {
            return errno;
        }
        const off_t length = std::min(hole, size) - data;
        off_t copied = 0;
        if (const int error = CopyRange(in, out, data, length, copied)) {
            return error;
        }
        end = data + copied;
        if (copied < length) {
            break;  // the source shrank meanwhile: the copy ends where its data did
        }
    }
    return ftruncate(out, end) == 0 ? 0 : errno;
}

}  // namespace

int CopyFileData(int in, const struct stat& source, int out) {
    using fault_injection::Fault;
    const int readFault = fault_injection::PlannedError(Fault::Read, source);
    const int signal = fault_injection::PlannedError(Fault::Signal, source);
    // Size 0 is also what /proc and /sys report for files that do have content.
    if (readFault != 0 || signal != 0 || source.st_size == 0) {
        return CopyByReadWrite(in, out, signal != 0 ? signal : readFault, signal != 0);
    }
    // A reflink shares the blocks, holes included, and costs nothing, where it is offered.
    if (ioctl(out, FICLONE, in) == 0) {
        return 0;
    }
    if (static_cast<off_t>(source.st_blocks) * kBlockUnit < source.st_size) {
        return CopyExtents(in, source.st_size, out);
    }
    // A file that grew meanwhile is copied as it was when its size was taken, as a copy
    // that had been started a moment earlier would have seen it.
    off_t copied = 0;
    return CopyRange(in, out, 0, source.st_size, copied);
}

}  // namespace platform::posix
