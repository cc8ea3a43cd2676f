// One file copied into the place of a live one: written aside, checked on the device where
// asked, and named only once what stood there has gone out of the way.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "platform/files/content_hasher.h"
#include "platform/files/posix/aside_file.h"
#include "platform/files/posix/copy_data.h"
#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/file_copier.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/read_back.h"
#include "platform/restore_files.h"

namespace platform {
namespace {

using fault_injection::Fault;
using posix::AsideFile;
using posix::Fd;

// Small enough that the bytes just read are still in the processor's cache when they are
// hashed and written.
constexpr size_t kChunk = 256 << 10;

char* ChunkBuffer() {
    thread_local std::unique_ptr<char[]> buffer(new char[kChunk]);
    return buffer.get();
}

int WriteAll(int out, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(out, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

// The source's bytes into `out`, hashed on the way, so that the source is read once, and read
// back as they reach the device. The fault seam's read error and signal strike once some data
// is written, as in the plain copy.
int CopyHashing(int in, const struct stat& source, int out, posix::ReadBack& readBack,
                ContentHash& hash, off_t& written) {
    int fault = fault_injection::PlannedError(Fault::Read, source);
    int signal = fault_injection::PlannedError(Fault::Signal, source);
    posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
    ContentHasher hasher;
    written = 0;
    for (;;) {
        const ssize_t count = read(in, ChunkBuffer(), kChunk);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return errno;
        }
        if (count == 0) {
            break;
        }
        hasher.Update(ChunkBuffer(), static_cast<size_t>(count));
        if (const int error = WriteAll(out, ChunkBuffer(), static_cast<size_t>(count))) {
            return error;
        }
        written += count;
        if (signal != 0) {
            kill(getpid(), signal);
            signal = 0;
        }
        if (fault != 0) {
            return fault;
        }
        readBack.Written(written);
    }
    hash = hasher.Digest();
    return 0;
}

// What a replacing copy may take the place of: a file or link that is not read-only and not
// the source itself.
int CheckReplaceable(const struct stat& target, const struct stat& source) {
    if (S_ISDIR(target.st_mode)) {
        return EISDIR;
    }
    if (posix::SameFile(target, source)) {
        return EINVAL;
    }
    return S_ISREG(target.st_mode) && posix::IsReadOnly(target) ? EACCES : 0;
}

struct Source {
    Fd fd;
    struct stat st {};
};

// Writes the complete copy aside in `dir`: data, times, permissions; flushed and read back
// where asked. `named` asks for a named temporary.
int WriteAside(const Source& source, int dir, bool named, const PlaceCopyRequest& request,
               AsideFile& copy, PlaceCopyResult& result) {
    if (const int error = copy.Create(dir, named)) {
        return error;
    }
    const int out = copy.Get();
    std::optional<posix::ReadBack> readBack;
    off_t written = 0;
    if (request.verify) {
        readBack.emplace(out, request.beforeReadBack);
        if (const int error = readBack->Start()) {
            return error;
        }
    }
    if (const int error = request.verify ? CopyHashing(source.fd.Get(), source.st, out, *readBack,
                                                       result.hash, written)
                                         : posix::CopyFileData(source.fd.Get(), source.st, out)) {
        return error;
    }
    const struct timespec times[2] = {source.st.st_atim, source.st.st_mtim};
    if (futimens(out, times) != 0 || !posix::PermissionsKept(out, source.st)) {
        return errno;
    }
    if ((request.verify || request.durable) && fdatasync(out) != 0) {
        return errno;
    }
    if (request.verify) {
        ContentHash onDevice;
        if (const int error = readBack->Finish(written, onDevice)) {
            return error;
        }
        if (!(onDevice == result.hash)) {
            result.differs = true;
            return EIO;
        }
    }
    return copy.Complete();
}

int CopyLinkInto(const std::string& source, int dir, const std::string& name,
                 const PlaceCopyRequest& request, PlaceCopyResult& result) {
    std::string destination(PATH_MAX, '\0');
    const ssize_t length = readlink(source.c_str(), destination.data(), PATH_MAX);
    if (length < 0) {
        return errno;
    }
    destination.resize(static_cast<size_t>(length));
    // A link is made whole by one call; it waits under a temporary name for its place.
    const std::string temporary = posix::TemporaryName("link");
    if (symlinkat(destination.c_str(), dir, temporary.c_str()) != 0) {
        return errno;
    }
    if (request.moveAway) {
        const MoveAwayResult away =
            MoveOutOfTheWay(request.awayPath.empty() ? request.target : request.awayPath,
                            request.expected, request.setAsideName);
        result.fate = away.fate;
        result.setAsideAs = away.setAsideAs;
        if (away.error != 0 && away.error != ENOENT) {
            unlinkat(dir, temporary.c_str(), 0);
            return away.error;
        }
    }
    const int error = posix::RenameNoReplace(dir, temporary.c_str(), dir, name.c_str());
    if (error != 0) {
        unlinkat(dir, temporary.c_str(), 0);
    }
    return error;
}

// The folder `path` names, open in `fd`: opened now unless it is the one opened last.
int OpenFolder(const std::string& path, std::string& openPath, Fd& fd) {
    if (fd.Valid() && openPath == path) {
        return 0;
    }
    openPath.clear();
    fd.Reset(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        return errno;
    }
    openPath = path;
    return 0;
}

}  // namespace

struct CopyPlacer::OpenFolders {
    std::string sourcePath;
    Fd source;
    std::string targetPath;
    Fd target;
};

namespace {

int Place(const PlaceCopyRequest& request, CopyPlacer::OpenFolders& folders,
          PlaceCopyResult& result) {
    const std::string sourcePath = posix::NativePath(request.source);
    const std::string targetPath = posix::NativePath(request.target);
    if (sourcePath.empty() || targetPath.empty()) {
        return EINVAL;
    }
    if (const int error =
            OpenFolder(posix::ParentOf(targetPath), folders.targetPath, folders.target)) {
        return error;
    }
    const int dir = folders.target.Get();
    const std::string name = posix::NameOf(targetPath);
    // Where nothing may stand, the copy is never named over anything: a name taken meanwhile
    // fails it when it is named, as one taken before does now.
    struct stat existing;
    const bool occupied = (request.moveAway || request.replace) &&
                          fstatat(dir, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (const int error =
            OpenFolder(posix::ParentOf(sourcePath), folders.sourcePath, folders.source)) {
        return error;
    }
    // Non-blocking so that a fifo in place of the file cannot hang the copy.
    Source source;
    source.fd.Reset(openat(folders.source.Get(), posix::NameOf(sourcePath).c_str(),
                           O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!source.fd.Valid() && errno == ELOOP) {
        return CopyLinkInto(sourcePath, dir, name, request, result);
    }
    if (!source.fd.Valid() || fstat(source.fd.Get(), &source.st) != 0) {
        return errno;
    }
    if (!S_ISREG(source.st.st_mode)) {
        return S_ISDIR(source.st.st_mode) ? EISDIR : EINVAL;
    }
    if (const int error = fault_injection::PlannedError(Fault::Open, source.st)) {
        return error;
    }
    if (occupied && request.replace) {
        if (const int error = CheckReplaceable(existing, source.st)) {
            return error;
        }
    }
    bool named = fault_injection::PlannedError(Fault::NoUnnamedFiles, source.st) != 0;
    auto copy = std::make_unique<AsideFile>();
    if (const int error = WriteAside(source, dir, named, request, *copy, result)) {
        return error;
    }
    if (request.moveAway) {
        const MoveAwayResult away =
            MoveOutOfTheWay(request.awayPath.empty() ? targetPath : request.awayPath,
                            request.expected, request.setAsideName);
        result.fate = away.fate;
        result.setAsideAs = away.setAsideAs;
        // Gone meanwhile: nothing stands in the way any more.
        if (away.error != 0 && away.error != ENOENT) {
            return away.error;
        }
    }
    const auto putInPlace = [&] {
        const int error = copy->LinkAs(name.c_str());
        if (error != EEXIST || !request.replace) {
            return error;
        }
        // Replaced only now that the complete copy is there, and only if still allowed.
        struct stat now;
        if (fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
            if (const int refused = CheckReplaceable(now, source.st)) {
                return refused;
            }
        }
        return copy->ReplaceAs(name.c_str());
    };
    int error = putInPlace();
    if (error == AsideFile::kUnnamedUnusable && lseek(source.fd.Get(), 0, SEEK_SET) == 0) {
        // This system cannot name an unnamed file after all: the copy is written again, named.
        copy = std::make_unique<AsideFile>();
        error = WriteAside(source, dir, true, request, *copy, result);
        if (error == 0) {
            error = putInPlace();
        }
    }
    return error;
}

}  // namespace

PlaceCopyResult PlaceCopy(const PlaceCopyRequest& request) {
    return CopyPlacer().Place(request);
}

CopyPlacer::CopyPlacer() : folders_(std::make_unique<OpenFolders>()) {}
CopyPlacer::~CopyPlacer() = default;

PlaceCopyResult CopyPlacer::Place(const PlaceCopyRequest& request) {
    PlaceCopyResult result;
    result.error = platform::Place(request, *folders_, result);
    return result;
}

}  // namespace platform
