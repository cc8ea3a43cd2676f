// Reading a copy back as the device holds it, past the system's cache, for the verified copies.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/content_hash.h"
#include "platform/files/content_hasher.h"
#include "platform/files/posix/posix_util.h"
#include "platform/restore_files.h"

namespace platform::posix {

// Reads the copy open as `copy` back while it is being written: each complete range of kStep
// bytes has its write-back started at once, and a reader thread of the copy's own waits for it
// and reads it back from the device while the writer goes on copying the next. A range is read
// after its pages were dropped from the cache (POSIX_FADV_DONTNEED, confirmed by mincore), for a
// direct read (O_DIRECT) would hold the file's lock that every write of the copy takes; where a
// page stays cached, the range is read with O_DIRECT. The rest is read with O_DIRECT once the
// copy is made durable. Where the file system refuses O_DIRECT (tmpfs, some FUSE volumes, when
// opening or at the first read), the whole copy is read at the end, after its cached pages were
// dropped, so that the read has to fetch them from the device again. The test seam `before` is
// called on the reader thread for the ranges read meanwhile.
class ReadBack {
public:
    static constexpr off_t kStep = 8 << 20;

    ReadBack(int copy, const BeforeReadBack& before);
    // Stops the reader.
    ~ReadBack();
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;

    // 0, or an errno value.
    int Start();
    // The copy holds `written` bytes so far.
    void Written(off_t written);
    // Once the whole copy (`size` bytes) is written and made durable (fdatasync): reads back
    // the rest and gives the hash of everything read back. 0, or an errno value.
    int Finish(off_t size, ContentHash& hash);

private:
    void ReadWhileWritten();
    // The range [from, from + kStep), flushed, dropped from the cache and read back.
    int ReadFlushedRange(off_t from);
    int ReadRange(int fd, bool direct, off_t from, off_t to);
    // [from, to), flushed already, read after its pages were dropped from the cache: where the
    // file system refuses the direct reads it allowed to open.
    int ReadThroughEmptiedCache(off_t from, off_t to);
    void StopReader();

    int copy_;
    const BeforeReadBack& before_;
    std::string reach_;  // a path that reaches the copy
    Fd direct_;          // the copy opened with O_DIRECT, where the file system allows it
    Fd plain_;           // the reader's, for the ranges read through the emptied cache
    off_t started_ = 0;  // write-back asked for up to here; the writer's
    // The reader's until it is joined: read back up to here, and the hash of what was read.
    off_t read_ = 0;
    ContentHasher hasher_;
    bool directRefused_ = false;  // the file system refused a direct read
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    off_t ready_ = 0;      // guarded by mutex_: complete and handed to the reader up to here
    bool ending_ = false;  // guarded by mutex_: no more ranges come
    int error_ = 0;        // guarded by mutex_: the reader's failure
};

}  // namespace platform::posix
