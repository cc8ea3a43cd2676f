// The profile reader against GNU head on the same warm files, in one run: the first two lines
// of files whose first line is 1, 8 and 64 MiB long. The tool's time includes starting its
// process. Usage: textfile_bench [scratch-folder]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

extern char** environ;

namespace {

// Odd, so the median is a measured time: index 7 / 2 = 3 of the sorted runs, with three on either
// side.
constexpr int kRuns = 7;

// Sends the tool's output to /dev/null through a file action, which applies in the child only and
// leaves this program's own output alone.
bool HeadTwoLines(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"head", "-n", "2", path.c_str(), nullptr};
    pid_t child;
    const bool started = posix_spawnp(&child, "head", &actions, nullptr,
                                      const_cast<char* const*>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // `started` is tested first because `child` holds a process id only after a successful spawn.
    return started && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool ReadTwoLines(const std::string& path, std::size_t expectedLength) {
    const int file = platform::OpenTextFileExclusive(path);
    if (file == 0) {
        return false;
    }
    // Each call takes the next line, so the order of the operands matters. The expected length
    // counts the line without its "\r\n", and a wrong first line ends the check before the second
    // is read.
    const bool ok = platform::ReadTextLine(file).size() == expectedLength &&
                    platform::ReadTextLine(file) == "/sauvegardes/";
    platform::CloseTextFile(file);
    return ok;
}

// Gives milliseconds. The work runs before ok is consulted, so a failed run doesn't keep later
// ones from being timed.
double MedianMs(const std::function<bool()>& work, bool& ok) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        ok = work() && ok;
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        times.push_back(elapsed.count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/var/tmp";
    const std::string path = folder + "/kv-textfile-bench.ini";
    std::printf("%-30s %10s %10s\n", "first line", "ours", "head -n 2");
    for (const std::size_t mebibytes : {1, 8, 64}) {
        // A shift by 20 turns MiB into bytes: 8 becomes 8,388,608.
        const std::size_t length = mebibytes << 20;
        {
            FILE* out = std::fopen(path.c_str(), "wb");
            if (out == nullptr) {
                std::perror(path.c_str());
                return 1;
            }
            const std::string line(length, 'n');
            std::fwrite(line.data(), 1, line.size(), out);
            // The third line lies beyond what either side is asked for, so the second line isn't
            // the end of the file.
            std::fputs("\r\n/sauvegardes/\r\n[Section]\r\n", out);
            std::fclose(out);
        }
        // Starts anew for each size and is shared by both sides: a failure of either marks this
        // row only.
        bool ok = true;
        // Its result is ignored, as the timed runs check the same command again.
        HeadTwoLines(path);  // warms the cache
        const double ours = MedianMs([&] { return ReadTwoLines(path, length); }, ok);
        const double tool = MedianMs([&] { return HeadTwoLines(path); }, ok);
        std::printf("%4lld MiB %21.1f ms %7.1f ms  ratio %.2f%s\n",
                    static_cast<long long>(mebibytes), ours, tool, ours / tool,
                    ok ? "" : "  (FAILED)");
    }
    // One removal is enough, since each size overwrites the same path.
    unlink(path.c_str());
    return 0;
}
