// A FUSE volume of kv-test-volume over a fresh real folder, mounted for one test and gone after
// it, whose faults the test switches while the program uses it: operations that never return,
// reads that fail partway, a volume killed or unmounted while shown.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/temp_tree.h"

namespace volumes_test {

class TestVolume {
public:
    // Mounts the volume at a fresh mount point over a fresh backing folder; Mounted() says
    // whether this machine let it (FUSE needs /dev/fuse and the right to mount).
    TestVolume();
    // Lets go of every waiting operation, then ends the volume and removes its mount.
    ~TestVolume();
    TestVolume(const TestVolume&) = delete;
    TestVolume& operator=(const TestVolume&) = delete;

    bool Mounted() const { return server_ > 0; }
    // Why the volume could not be mounted.
    const std::string& Problem() const { return problem_; }
    // The mount point, ending with "/": the volume as the program sees it.
    std::string Root() const { return root_; }
    // The same files, reached without the volume: what the test prepares and checks.
    testing_support::TempTree& Backing() { return backing_; }

    // One command of the control socket (see test_volume.cpp), its answer.
    std::string Command(const std::string& line);
    // Operations of these kinds ("getattr readdir") wait from now on, until Release().
    void Stall(const std::string& kinds);
    void Release();
    // Whether `count` operations wait on the volume within `ms`.
    bool WaitStalled(int count, int ms);
    // The longest an operation waits before it goes on by itself, so that a program that
    // waits for a stalled volume fails its test in bounded time instead of hanging it; 0 for
    // never (the default).
    void LimitStalls(int ms);

    // The server dies: the mount stays and every call on it fails at once (ENOTCONN), as when
    // a network share's helper crashes.
    void Kill();
    // Detached from its mount point while in use, as a desktop does when a stick is pulled.
    void Unmount();
    // A new server at the same mount point over the same files: the volume is back.
    bool Remount();

private:
    bool Start();
    void Stop();

    testing_support::TempTree place_;
    testing_support::TempTree backing_;
    std::string root_;
    std::string control_;
    std::string problem_;
    pid_t server_ = -1;
    int socket_ = -1;
};

// Whether an unfixed program's wait on a stalled operation shows up as a long gap rather than
// a hung test: every stall of the volumes of these tests ends by itself after this long.
inline constexpr int kStallLimitMs = 6000;

}  // namespace volumes_test
