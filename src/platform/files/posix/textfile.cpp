// Profile-style text files: opened exclusively, read line by line as UTF-8.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/files.h"
#include "platform/files/handle_table.h"
#include "platform/files/utf8_lines.h"

namespace platform {
namespace {

struct OpenTextFile {
    int fd = -1;
    bool leased = false;
    std::string pending;  // bytes read but not yet returned
};

HandleTable<OpenTextFile>& Files() {
    static HandleTable<OpenTextFile> files;
    return files;
}

// Another opener breaks a lease with a signal whose default action ends the process; the
// lease is only held while the first lines are read, so the break can simply be ignored.
void IgnoreLeaseBreaks() {
    struct sigaction current {};
    if (sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        signal(SIGIO, SIG_IGN);
    }
}

// 0 when nobody else has the file open (or the system cannot tell), EBUSY when someone does:
// a write lease is refused with EAGAIN while any other descriptor is open. Where no lease can
// be had (not the owner, a file system without leases) a held exclusive lock still counts.
int TakeExclusiveAccess(OpenTextFile& file) {
    IgnoreLeaseBreaks();
    if (fcntl(file.fd, F_SETLEASE, F_WRLCK) == 0) {
        file.leased = true;
        return 0;
    }
    if (errno == EAGAIN) {
        return EBUSY;
    }
    if (flock(file.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return EBUSY;
    }
    return 0;
}

// Reads go straight into the buffer, in pieces large enough that a long line takes few of them.
constexpr std::size_t kReadSize = 64 * 1024;

bool FillPending(OpenTextFile& file) {
    const std::size_t had = file.pending.size();
    file.pending.resize(had + kReadSize);
    ssize_t got = 0;
    do {
        got = read(file.fd, file.pending.data() + had, kReadSize);
    } while (got < 0 && errno == EINTR);
    file.pending.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
    return got > 0;
}

}  // namespace

int OpenTextFileExclusiveError(const std::string& path, int& handle) {
    handle = 0;
    if (path.empty()) {
        return ENOENT;
    }
    if (path.find('\0') != std::string::npos) {
        return EINVAL;
    }
    // Non-blocking so that a named pipe cannot hang the window; only regular files are read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    int error = fstat(fd, &info) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    }
    OpenTextFile file;
    file.fd = fd;
    if (error == 0) {
        error = TakeExclusiveAccess(file);
    }
    if (error != 0) {
        close(fd);
        return error;
    }
    handle = Files().Add(std::move(file));
    return 0;
}

int OpenTextFileExclusive(const std::string& path) {
    int handle = 0;
    OpenTextFileExclusiveError(path, handle);
    return handle;
}

std::string ReadTextLine(int handle) {
    OpenTextFile* file = Files().Find(handle);
    if (file == nullptr) {
        return {};
    }
    return TakeLine(file->pending, [file](std::string&) { return FillPending(*file); });
}

void CloseTextFile(int handle) {
    OpenTextFile* file = Files().Find(handle);
    if (file == nullptr) {
        return;
    }
    if (file->leased) {
        fcntl(file->fd, F_SETLEASE, F_UNLCK);
    }
    close(file->fd);
    Files().Remove(handle);
}

}  // namespace platform
