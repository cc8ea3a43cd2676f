/*
 * Takes over the rows and, from kRowsFreedAside rows up, moves them to a detached thread that
 * frees them there.
 */
#include "platform/filelist/core/discard_rows.h"

#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::filelist {

void DiscardRows(std::vector<Row> rows) {
    if (rows.size() < kRowsFreedAside) {
        return;
    }
    std::thread([gone = std::move(rows)]() mutable {
        // Emptied before the trim, which can only return memory already freed.
        gone = {};
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }).detach();
}

}  // namespace platform::filelist
