// Small shared pieces of the POSIX file services: native paths, owned descriptors, and the
// read-only convention that stands in for the Windows attribute.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

// The tree walks match names with platform::MatchesPattern.
#include "platform/files/name_pattern.h"

namespace platform::posix {

// The path as the system calls take it: without trailing separators ("/" stays "/"), and ""
// (which every call refuses) when a zero byte would cut it short and name another item.
std::string NativePath(const std::string& path);
// The folder part of a native path ("." when there is none) and its last component.
std::string ParentOf(const std::string& path);
std::string NameOf(const std::string& path);

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }
    // Closes now and reports the error a late write-back can surface on close.
    int Close() {
        const int fd = Release();
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_ = -1;
};

// Windows' read-only attribute maps to a missing owner write bit. Root is not stopped by the
// bits, so every operation that must respect the attribute checks them itself.
inline bool IsReadOnly(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A fresh, unpredictable name for temporary entries next to their final place.
std::string TemporaryName(const char* purpose);

// Renames without ever replacing an existing entry, also where the file system lacks
// RENAME_NOREPLACE. Returns 0 or an errno value.
int RenameNoReplace(int fromDir, const char* from, int toDir, const char* to);

// True when `dir` is the folder `ancestor` or lies somewhere below it, following ".." so
// that links cannot hide the relation.
bool IsSameOrInside(int dir, const struct stat& ancestor);

struct FolderEntry {
    std::string name;
    unsigned char type;  // DT_DIR, DT_REG, DT_LNK...
};
// The whole listing of an open folder, "." and ".." left out. Taken in full before anything
// is written, so that a copy cannot feed on its own output. Returns 0 or an errno value.
int ListFolder(int dir, std::vector<FolderEntry>& entries);

}  // namespace platform::posix
