// Reading a copy back as the device holds it, past the system's cache, for the verified copies.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/content_hash.h"
#include "platform/files/content_hasher.h"
#include "platform/files/posix/posix_util.h"
#include "platform/restore_files.h"

namespace platform::posix {

// Reads the copy open as `copy` back while it is being written: each range of kStep bytes,
// once the writing has gone a step past it, is flushed (its write-back started when it was
// complete, waited for now) and read with O_DIRECT, so that the device reads one part of the
// copy while the next is copied. Where the file system refuses O_DIRECT (tmpfs, some FUSE
// volumes), the whole copy is read at the end, after fdatasync dropped its cached pages
// (POSIX_FADV_DONTNEED), so that the read has to fetch them from the device again.
class ReadBack {
public:
    static constexpr off_t kStep = 8 << 20;

    ReadBack(int copy, const BeforeReadBack& before);
    // 0, or an errno value.
    int Start();
    // The copy holds `written` bytes so far.
    int Written(off_t written);
    // Once the whole copy (`size` bytes) is written and made durable: reads back the rest and
    // gives the hash of everything read back.
    int Finish(off_t size, ContentHash& hash);

private:
    int ReadRange(int fd, bool direct, off_t from, off_t to);

    int copy_;
    const BeforeReadBack& before_;
    std::string reach_;  // a path that reaches the copy
    Fd direct_;          // the copy opened with O_DIRECT, where the file system allows it
    off_t started_ = 0;  // write-back asked for up to here
    off_t read_ = 0;     // read back up to here
    ContentHasher hasher_;
};

}  // namespace platform::posix
