/*
 * Starts a program as a child process holding one end of a socket pair, and talks to it over the
 * other end. Start gives either an object that owns the running process's descriptors, or nullptr
 * with the error number set. WaitUntilShown and Send use the channel, while Kill and HasEnded use
 * the process id and share the note of whether it was collected.
 */
#include "platform/help/viewer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/help/viewer/viewer_protocol.h"

extern char** environ;

namespace platform::help {

namespace {

// An answer is one short line.
constexpr std::size_t kLongestAnswer = 64;

// A file action list and a spawn attribute set that are destroyed with the scope.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Accepts -1, which the end notice holds when pidfd_open failed.
void CloseDescriptor(int descriptor) {
    if (descriptor >= 0) {
        close(descriptor);
    }
}

}  // namespace

std::unique_ptr<ViewerProcess> ViewerProcess::Start(const std::string& program,
                                                    const std::vector<std::string>& arguments,
                                                    int& error) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = errno;
        return nullptr;
    }
    // Moved above descriptor 3 first, so that copying it there always makes a fresh descriptor
    // without close-on-exec, whatever number the socket was given.
    const int theirs = fcntl(ends[1], F_DUPFD_CLOEXEC, kChannelDescriptor + 1);
    // errno is saved before the close below can overwrite it.
    error = theirs < 0 ? errno : 0;
    CloseDescriptor(ends[1]);
    if (theirs < 0) {
        CloseDescriptor(ends[0]);
        return nullptr;
    }

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Must come before the closing of descriptors 4 and up, which also closes `theirs` in the
    // child.
    posix_spawn_file_actions_adddup2(&setup.actions, theirs, kChannelDescriptor);
    // Files the explorer has open (copies under way, other viewers' sockets) stay its own.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, kChannelDescriptor + 1);
    // A signal mask and ignored signals survive exec, so without this the viewer would start with
    // whatever the explorer blocks or ignores.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&setup.attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&setup.attributes, &signals);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The pointers lead into `program` and `arguments`, which outlive the spawn call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t id = 0;
    error =
        posix_spawn(&id, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    // If this copy stayed open, the channel would never report its end when the viewer exits.
    CloseDescriptor(theirs);
    if (error != 0) {
        CloseDescriptor(ends[0]);
        return nullptr;
    }
    // Opened before the process can have been collected, so it names that very process.
    // (Called through syscall(): Debian 12's header declares pidfd_open without C linkage.)
    const int endNotice = static_cast<int>(syscall(SYS_pidfd_open, id, 0));
    if (endNotice >= 0) {
        fcntl(endNotice, F_SETFD, FD_CLOEXEC);
    }
    return std::unique_ptr<ViewerProcess>(new ViewerProcess(id, ends[0], endNotice));
}

// Closing the channel is what tells the viewer that the explorer has gone. HasEnded then collects
// the process if it has already ended, without waiting for it.
ViewerProcess::~ViewerProcess() {
    CloseDescriptor(channel_);
    HasEnded();
    CloseDescriptor(endNotice_);
}

// Returns 0 once the answer has come, else an error number: ETIMEDOUT, EPIPE when the viewer
// closes its end first, EPROTO for another answer. The deadline is fixed at the start, so
// interruptions and partial reads do not lengthen the wait.
int ViewerProcess::WaitUntilShown(std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + bound;
    answer_.clear();
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Also keeps a negative time from poll, which would take it as waiting without limit.
        if (left.count() <= 0) {
            return ETIMEDOUT;
        }
        pollfd wait{channel_, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return errno;
        }
        if (ready == 0) {
            return ETIMEDOUT;
        }
        char buffer[kLongestAnswer];
        const ssize_t got = read(channel_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return EPIPE;
        }
        // A stream may split the line: "sho" followed by "wn\n" is joined here and accepted.
        answer_.append(buffer, static_cast<std::size_t>(got));
        const std::size_t end = answer_.find('\n');
        if (end != std::string::npos) {
            // Nothing may follow the line: "shown\n" has its end at 5 and size 6, while "shown\nx"
            // has size 7 and is refused.
            const bool shown =
                answer_.compare(0, end + 1, kShownAnswer) == 0 && answer_.size() == end + 1;
            return shown ? 0 : EPROTO;
        }
        if (answer_.size() > kLongestAnswer) {
            return EPROTO;
        }
    }
}

// True only when the whole request was taken. MSG_NOSIGNAL turns a viewer that has gone into a
// failed send instead of a SIGPIPE.
bool ViewerProcess::Send(std::string_view request) {
    ssize_t sent = 0;
    do {
        sent = send(channel_, request.data(), request.size(), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(request.size());
}

void ViewerProcess::Kill() {
    // Once collected, the id may belong to another process, so it must not be signalled.
    if (!HasEnded()) {
        kill(id_, SIGKILL);
    }
}

bool ViewerProcess::HasEnded() {
    if (!collected_) {
        int status = 0;
        pid_t result = 0;
        do {
            result = waitpid(id_, &status, WNOHANG);
        } while (result < 0 && errno == EINTR);
        // waitpid gives 0 while the process runs. ECHILD means there is no such child left to
        // collect, which counts as ended too.
        collected_ = result == id_ || (result < 0 && errno == ECHILD);
    }
    return collected_;
}

}  // namespace platform::help
