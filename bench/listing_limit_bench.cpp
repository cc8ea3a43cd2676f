// The machine's limit for reading a folder, getdents64 and statx on a number of threads (by
// default as many as the file list uses: one per core), median of 7 readings after one to warm.
// Usage: listing_limit_bench folder [threads]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/listing_limit.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s folder [threads]\n", argv[0]);
        return 2;
    }
    const int threads = argc > 2
                            ? std::max(1, std::atoi(argv[2]))
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    long long entries = 0;
    filelist_bench::ListingLimitMs(argv[1], threads, entries);
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        times.push_back(filelist_bench::ListingLimitMs(argv[1], threads, entries));
    }
    std::sort(times.begin(), times.end());
    std::printf("%lld entries, %d threads: %.1f ms (least %.1f, most %.1f)\n", entries, threads,
                times[times.size() / 2], times.front(), times.back());
    return 0;
}
