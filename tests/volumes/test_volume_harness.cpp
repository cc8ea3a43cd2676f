/*
 * Runs a separate FUSE server process for a test and steers it over a Unix socket. Start forks the
 * server, waits for its "ready" line on a pipe, then connects the control socket, and each later
 * request is one line out and one line back through Command. Stop and Kill set the process id and
 * the socket back to -1, which the other methods take as no volume, so Remount can start again on
 * the same paths.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "volumes/test_volume.h"

namespace volumes_test {
namespace {

constexpr int kStartMs = 10000;
constexpr int kEndMs = 10000;

// Waits (bounded) until the process ended; whether it did. Reaps it.
bool WaitEnd(pid_t pid, int ms) {
    // A pidfd becomes readable when the process ends, which gives the wait a timeout; waitpid with
    // WNOHANG then returns 0 for a process still running, so the result is false.
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (handle >= 0) {
        pollfd ready{handle, POLLIN, 0};
        poll(&ready, 1, ms);
        close(handle);
    }
    int status = 0;
    return waitpid(pid, &status, handle >= 0 ? WNOHANG : 0) == pid;
}

// Reads one line from the descriptor, waiting at most `ms` for it.
std::string ReadLine(int fd, int ms) {
    std::string line;
    char c = 0;
    while (true) {
        pollfd ready{fd, POLLIN, 0};
        // Reading byte by byte leaves whatever follows the newline for the next call. Timeout, end
        // of file and error all return what came so far.
        if (poll(&ready, 1, ms) <= 0 || read(fd, &c, 1) != 1 || c == '\n') {
            return line;
        }
        line.push_back(c);
    }
}

bool IsMountPoint(const std::string& root) {
    std::ifstream table("/proc/self/mounts");
    std::string device;
    std::string point;
    std::string rest;
    // The mount table lists the path without the final "/" that root must carry.
    const std::string wanted = root.substr(0, root.size() - 1);
    while (table >> device >> point && std::getline(table, rest)) {
        if (point == wanted) {
            return true;
        }
    }
    return false;
}

}  // namespace

TestVolume::TestVolume()
    : root_(place_.CreateDir("volume")), control_(place_.Path("control.sock")) {
    Start();
}

TestVolume::~TestVolume() {
    // Each pass detaches one mount, so stacked ones all go, and a failed umount2 ends the loop.
    Stop();
    // A killed server leaves its mount behind.
    while (IsMountPoint(root_) && umount2(root_.c_str(), MNT_DETACH) == 0) {
    }
}

bool TestVolume::Start() {
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        problem_ = "no /dev/fuse here";
        return false;
    }
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        problem_ = std::strerror(errno);
        return false;
    }
    // Nothing is allocated between fork and exec: other threads may hold the allocator's locks.
    const std::string backing = backing_.Root();
    const pid_t pid = fork();
    if (pid == 0) {
        // The duplicate does not inherit close-on-exec, so only stdout survives the exec.
        dup2(out[1], STDOUT_FILENO);
        execl(KV_TEST_VOLUME, KV_TEST_VOLUME, backing.c_str(), root_.c_str(), control_.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early gives end of file at once
    // instead of using up the timeout.
    close(out[1]);
    const std::string ready = pid > 0 ? ReadLine(out[0], kStartMs) : "";
    close(out[0]);
    if (ready != "ready") {
        problem_ = "the volume did not mount (FUSE refused here?)";
        if (pid > 0) {
            kill(pid, SIGKILL);
            WaitEnd(pid, kEndMs);
        }
        return false;
    }
    server_ = pid;
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, control_.c_str(), sizeof address.sun_path - 1);
    if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        problem_ = "no control socket";
        Stop();
        return false;
    }
    return Command("ping") == "ok";
}

void TestVolume::Stop() {
    if (socket_ >= 0) {
        // Stalled operations are let go before the server is asked to end.
        Release();
        close(socket_);
        socket_ = -1;
    }
    // The check also matters because kill with -1 would signal every process the caller may
    // signal.
    if (server_ > 0) {
        kill(server_, SIGTERM);
        if (!WaitEnd(server_, kEndMs)) {
            kill(server_, SIGKILL);
            WaitEnd(server_, kEndMs);
        }
        server_ = -1;
    }
}

std::string TestVolume::Command(const std::string& line) {
    if (socket_ < 0) {
        return "no volume";
    }
    const std::string sent = line + "\n";
    // MSG_NOSIGNAL turns a dead server into an error return instead of a SIGPIPE that would end
    // the test program.
    if (send(socket_, sent.data(), sent.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(sent.size())) {
        return "not sent";
    }
    // The longest command waits as long as it was asked to.
    return ReadLine(socket_, kStallLimitMs * 4);
}

void TestVolume::Stall(const std::string& kinds) {
    Command("stall " + kinds);
}

void TestVolume::Release() {
    Command("release");
}

bool TestVolume::WaitStalled(int count, int ms) {
    return Command("wait-stalled " + std::to_string(count) + " " + std::to_string(ms)) == "ok";
}

void TestVolume::LimitStalls(int ms) {
    Command("limit " + std::to_string(ms));
}

void TestVolume::Kill() {
    if (socket_ >= 0) {
        close(socket_);
        socket_ = -1;
    }
    if (server_ > 0) {
        kill(server_, SIGKILL);
        WaitEnd(server_, kEndMs);
        server_ = -1;
    }
}

void TestVolume::Unmount() {
    // A lazy detach succeeds even with files open; server_ and the socket stay set, so Mounted()
    // remains true.
    umount2(root_.c_str(), MNT_DETACH);
}

bool TestVolume::Remount() {
    Stop();
    while (IsMountPoint(root_) && umount2(root_.c_str(), MNT_DETACH) == 0) {
    }
    return Start();
}

}  // namespace volumes_test
