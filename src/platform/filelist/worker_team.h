// Work on a large folder split over the machine's cores, each part on its own thread.
#pragma once

#include <cstddef>
#include <functional>

namespace platform::filelist {

// How many parts `items` are worth: one per `minPerPart` items, at least one, at most one per
// core.
int PartsFor(std::size_t items, std::size_t minPerPart);

// The first and one-past-last item of `part` when `items` are shared out in `parts` parts.
struct Slice {
    std::size_t from = 0;
    std::size_t to = 0;
};
Slice SliceOf(std::size_t items, int parts, int part);

// Runs `work(part)` for every part at once, the calling thread taking part 0, and returns when
// all are done. Each part may write only what belongs to it.
void RunParts(int parts, const std::function<void(int part)>& work);

}  // namespace platform::filelist
