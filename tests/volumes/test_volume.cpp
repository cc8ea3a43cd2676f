// kv-test-volume: a FUSE file system over a real folder that can play what the volumes users
// keep their backups on do when they go bad: an operation that never returns (a dead network
// share), reads that fail with EIO after some bytes (a USB stick pulled out), a volume that is
// gone (killed or unmounted by the harness). Faults are switched at run time through a control
// socket, one command per line, each answered by one line once it is in effect:
//
//   stall KIND...      operations of these kinds wait until released (getattr covers the
//                      lookups of names, opendir, readdir, open, read, write, create)
//   release            no kind stalls any more; the waiting operations go on
//   limit MS           a waiting operation goes on by itself after MS (0, the default: never)
//   wait-stalled N MS  answers "ok" once N operations wait (or "timeout" after MS)
//   stalled            the number of operations waiting now
//   interrupts honour|ignore
//                      whether a waiting operation that the kernel interrupts (its caller got
//                      a fatal signal) ends with EINTR, as killable network file systems do, or
//                      goes on waiting, as a hung user-space server does (the default)
//   fail-read NAME N   reads of files named NAME (any folder) fail with EIO past byte N
//   pull-after N       once N bytes were read in all, every operation fails with EIO
//   heal               no read fails any more
//   ping               "ok"
//
// Usage: kv-test-volume BACKING MOUNTPOINT CONTROL_SOCKET [FSNAME]. Prints "ready" on its
// standard output once mounted and answering. SIGTERM releases what waits, unmounts and ends.
// kv-test-volume --control CONTROL_SOCKET COMMAND... sends the commands and prints the
// answers; it fails when one is not "ok" or a number.
#define FUSE_USE_VERSION 312

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

enum Kind : unsigned {
    kGetattr = 1u << 0,
    kOpendir = 1u << 1,
    kReaddir = 1u << 2,
    kOpen = 1u << 3,
    kRead = 1u << 4,
    kWrite = 1u << 5,
    kCreate = 1u << 6,
};

const std::map<std::string, unsigned>& KindNames() {
    static const std::map<std::string, unsigned> names = {
        {"getattr", kGetattr},
        {"opendir", kOpendir},
        {"readdir", kReaddir},
        {"open", kOpen},
        {"read", kRead},
        {"write", kWrite},
        {"create", kCreate},
        {"all", kGetattr | kOpendir | kReaddir | kOpen | kRead | kWrite | kCreate}};
    return names;
}

// Everything the control socket switches, shared by the file system's threads.
struct Faults {
    std::mutex mutex;
    std::condition_variable changed;
    unsigned stalledKinds = 0;
    unsigned releases = 0;  // counts "release", so that a waiting operation sees one it missed
    int limitMs = 0;
    int waiting = 0;
    bool honourInterrupts = false;
    bool ending = false;
    std::map<std::string, long long> failReadPast;  // file name -> byte
    long long pullAfter = -1;
    long long bytesRead = 0;
    bool pulled = false;
};

Faults gFaults;
int gBacking = -1;

// Waits while operations of `kind` stall; -EINTR when the kernel gave up on the caller and
// interrupts are honoured, -EIO once the volume is pulled, else 0.
int Gate(unsigned kind) {
    std::unique_lock lock(gFaults.mutex);
    if (gFaults.pulled) {
        return -EIO;
    }
    if ((gFaults.stalledKinds & kind) == 0) {
        return 0;
    }
    const unsigned release = gFaults.releases;
    const auto since = std::chrono::steady_clock::now();
    const std::chrono::milliseconds limit(gFaults.limitMs);
    ++gFaults.waiting;
    gFaults.changed.notify_all();
    int result = 0;
    while (gFaults.releases == release && (gFaults.stalledKinds & kind) != 0 && !gFaults.ending) {
        // The kernel's interrupt is only seen by asking, so the wait looks every few ms.
        gFaults.changed.wait_for(lock, std::chrono::milliseconds(10));
        if (gFaults.honourInterrupts && fuse_interrupted() != 0) {
            result = -EINTR;
            break;
        }
        if (limit.count() > 0 && std::chrono::steady_clock::now() - since >= limit) {
            break;
        }
    }
    --gFaults.waiting;
    gFaults.changed.notify_all();
    return result;
}

// "/" is the backing folder itself; everything else is relative to it.
const char* Rel(const char* path) {
    return path[1] == '\0' ? "." : path + 1;
}

std::string BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

int Errno(int result) {
    return result < 0 ? -errno : result;
}

void* Init(fuse_conn_info*, fuse_config* config) {
    // Every access asks the server, as on a share that caches nothing: a stall is met at once.
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = 1;
    return nullptr;
}

int Getattr(const char* path, struct stat* st, fuse_file_info* fi) {
    if (const int gate = Gate(kGetattr); gate != 0) {
        return gate;
    }
    if (fi != nullptr) {
        return Errno(fstat(static_cast<int>(fi->fh), st));
    }
    return Errno(fstatat(gBacking, Rel(path), st, AT_SYMLINK_NOFOLLOW));
}

int Readlink(const char* path, char* buffer, size_t size) {
    if (const int gate = Gate(kGetattr); gate != 0) {
        return gate;
    }
    const ssize_t got = readlinkat(gBacking, Rel(path), buffer, size - 1);
    if (got < 0) {
        return -errno;
    }
    buffer[got] = '\0';
    return 0;
}

int Opendir(const char* path, fuse_file_info* fi) {
    if (const int gate = Gate(kOpendir); gate != 0) {
        return gate;
    }
    const int fd = openat(gBacking, Rel(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return -errno;
    }
    fi->fh = reinterpret_cast<std::uint64_t>(dir);
    return 0;
}

int Readdir(const char*, void* buffer, fuse_fill_dir_t fill, off_t offset, fuse_file_info* fi,
            fuse_readdir_flags) {
    if (const int gate = Gate(kReaddir); gate != 0) {
        return gate;
    }
    DIR* dir = reinterpret_cast<DIR*>(fi->fh);
    if (offset == 0) {
        rewinddir(dir);
    } else {
        seekdir(dir, offset);
    }
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, telldir(dir), static_cast<fuse_fill_dir_flags>(0)) !=
            0) {
            break;
        }
    }
    return 0;
}

int Releasedir(const char*, fuse_file_info* fi) {
    closedir(reinterpret_cast<DIR*>(fi->fh));
    return 0;
}

int Open(const char* path, fuse_file_info* fi) {
    if (const int gate = Gate(kOpen); gate != 0) {
        return gate;
    }
    const int fd = openat(gBacking, Rel(path), (fi->flags & ~O_NOFOLLOW) | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    fi->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
    if (const int gate = Gate(kCreate | kOpen); gate != 0) {
        return gate;
    }
    const int fd = openat(gBacking, Rel(path), fi->flags | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0) {
        return -errno;
    }
    fi->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

// Whether a read of `size` bytes at `offset` of the file fails, and counts what it gives.
bool ReadFails(const char* path, off_t offset, size_t size) {
    const std::lock_guard lock(gFaults.mutex);
    if (gFaults.pulled) {
        return true;
    }
    const auto past = gFaults.failReadPast.find(BaseName(path));
    if (past != gFaults.failReadPast.end() &&
        offset + static_cast<long long>(size) > past->second) {
        return true;
    }
    if (gFaults.pullAfter >= 0 &&
        gFaults.bytesRead + static_cast<long long>(size) > gFaults.pullAfter) {
        gFaults.pulled = true;
        return true;
    }
    return false;
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    if (const int gate = Gate(kRead); gate != 0) {
        return gate;
    }
    if (ReadFails(path, offset, size)) {
        return -EIO;
    }
    const ssize_t got = pread(static_cast<int>(fi->fh), buffer, size, offset);
    if (got < 0) {
        return -errno;
    }
    const std::lock_guard lock(gFaults.mutex);
    gFaults.bytesRead += got;
    return static_cast<int>(got);
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    if (const int gate = Gate(kWrite); gate != 0) {
        return gate;
    }
    const ssize_t put = pwrite(static_cast<int>(fi->fh), buffer, size, offset);
    return put < 0 ? -errno : static_cast<int>(put);
}

int Release(const char*, fuse_file_info* fi) {
    close(static_cast<int>(fi->fh));
    return 0;
}

int Fsync(const char*, int dataOnly, fuse_file_info* fi) {
    if (const int gate = Gate(kWrite); gate != 0) {
        return gate;
    }
    const int fd = static_cast<int>(fi->fh);
    return Errno(dataOnly != 0 ? fdatasync(fd) : fsync(fd));
}

// The operations below change names and attributes; they fail once the volume is pulled.
int Pulled() {
    return Gate(0);
}

int Mkdir(const char* path, mode_t mode) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    return Errno(mkdirat(gBacking, Rel(path), mode));
}

int Unlink(const char* path) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    return Errno(unlinkat(gBacking, Rel(path), 0));
}

int Rmdir(const char* path) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    return Errno(unlinkat(gBacking, Rel(path), AT_REMOVEDIR));
}

int Symlink(const char* target, const char* path) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    return Errno(symlinkat(target, gBacking, Rel(path)));
}

int Rename(const char* from, const char* to, unsigned int flags) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    return Errno(renameat2(gBacking, Rel(from), gBacking, Rel(to), flags));
}

int Link(const char* from, const char* to) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    return Errno(linkat(gBacking, Rel(from), gBacking, Rel(to), 0));
}

int Chmod(const char* path, mode_t mode, fuse_file_info*) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    return Errno(fchmodat(gBacking, Rel(path), mode, 0));
}

int Chown(const char* path, uid_t uid, gid_t gid, fuse_file_info*) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    return Errno(fchownat(gBacking, Rel(path), uid, gid, AT_SYMLINK_NOFOLLOW));
}

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    if (fi != nullptr) {
        return Errno(ftruncate(static_cast<int>(fi->fh), size));
    }
    const int fd = openat(gBacking, Rel(path), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    const int result = Errno(ftruncate(fd, size));
    close(fd);
    return result;
}

int Utimens(const char* path, const struct timespec times[2], fuse_file_info* fi) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    if (fi != nullptr) {
        return Errno(futimens(static_cast<int>(fi->fh), times));
    }
    return Errno(utimensat(gBacking, Rel(path), times, AT_SYMLINK_NOFOLLOW));
}

int Statfs(const char*, struct statvfs* st) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    return Errno(fstatvfs(gBacking, st));
}

// Extended attributes of the backing file itself, links included, through its descriptor's
// name under /proc.
template <typename Call>
int OnBackingFile(const char* path, Call call) {
    if (const int gate = Pulled(); gate != 0) {
        return gate;
    }
    const int fd = openat(gBacking, Rel(path), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    const ssize_t result = call(procPath);
    const int error = errno;
    close(fd);
    return result < 0 ? -error : static_cast<int>(result);
}

int Setxattr(const char* path, const char* name, const char* value, size_t size, int flags) {
    return OnBackingFile(path, [&](const char* file) {
        return static_cast<ssize_t>(lsetxattr(file, name, value, size, flags));
    });
}

int Getxattr(const char* path, const char* name, char* value, size_t size) {
    return OnBackingFile(path,
                         [&](const char* file) { return lgetxattr(file, name, value, size); });
}

int Listxattr(const char* path, char* list, size_t size) {
    return OnBackingFile(path, [&](const char* file) { return llistxattr(file, list, size); });
}

int Removexattr(const char* path, const char* name) {
    return OnBackingFile(
        path, [&](const char* file) { return static_cast<ssize_t>(lremovexattr(file, name)); });
}

fuse_operations Operations() {
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = Getattr;
    ops.readlink = Readlink;
    ops.opendir = Opendir;
    ops.readdir = Readdir;
    ops.releasedir = Releasedir;
    ops.open = Open;
    ops.create = Create;
    ops.read = Read;
    ops.write = Write;
    ops.release = Release;
    ops.fsync = Fsync;
    ops.mkdir = Mkdir;
    ops.unlink = Unlink;
    ops.rmdir = Rmdir;
    ops.symlink = Symlink;
    ops.rename = Rename;
    ops.link = Link;
    ops.chmod = Chmod;
    ops.chown = Chown;
    ops.truncate = Truncate;
    ops.utimens = Utimens;
    ops.statfs = Statfs;
    ops.setxattr = Setxattr;
    ops.getxattr = Getxattr;
    ops.listxattr = Listxattr;
    ops.removexattr = Removexattr;
    return ops;
}

// One command line of the control socket; its answer.
std::string Command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::unique_lock lock(gFaults.mutex);
    if (verb == "ping") {
        return "ok";
    }
    if (verb == "stall") {
        std::string kind;
        while (words >> kind) {
            const auto known = KindNames().find(kind);
            if (known == KindNames().end()) {
                return "unknown kind " + kind;
            }
            gFaults.stalledKinds |= known->second;
        }
        return "ok";
    }
    if (verb == "release") {
        gFaults.stalledKinds = 0;
        ++gFaults.releases;
        gFaults.changed.notify_all();
        return "ok";
    }
    if (verb == "limit") {
        words >> gFaults.limitMs;
        return "ok";
    }
    if (verb == "stalled") {
        return std::to_string(gFaults.waiting);
    }
    if (verb == "wait-stalled") {
        int count = 0;
        int ms = 0;
        words >> count >> ms;
        const bool reached = gFaults.changed.wait_for(lock, std::chrono::milliseconds(ms),
                                                      [&] { return gFaults.waiting >= count; });
        return reached ? "ok" : "timeout " + std::to_string(gFaults.waiting);
    }
    if (verb == "interrupts") {
        std::string how;
        words >> how;
        gFaults.honourInterrupts = how == "honour";
        return "ok";
    }
    if (verb == "fail-read") {
        std::string name;
        long long past = 0;
        words >> name >> past;
        gFaults.failReadPast[name] = past;
        return "ok";
    }
    if (verb == "pull-after") {
        words >> gFaults.pullAfter;
        gFaults.bytesRead = 0;
        gFaults.pulled = gFaults.pullAfter == 0;
        return "ok";
    }
    if (verb == "heal") {
        gFaults.failReadPast.clear();
        gFaults.pullAfter = -1;
        gFaults.pulled = false;
        return "ok";
    }
    return "unknown command " + verb;
}

void Serve(int client) {
    std::string pending;
    char chunk[256];
    while (true) {
        const ssize_t got = read(client, chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        pending.append(chunk, static_cast<size_t>(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string answer = Command(pending.substr(0, end)) + "\n";
            pending.erase(0, end + 1);
            if (write(client, answer.data(), answer.size()) < 0) {
                close(client);
                return;
            }
        }
    }
    close(client);
}

int Listen(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Lets go of what waits, then ends: the kernel aborts the connection when the process's
// descriptor of it closes, and the mount goes with its last user.
[[noreturn]] void EndOnSignal(const std::string& mountpoint, const sigset_t& signals) {
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    {
        std::unique_lock lock(gFaults.mutex);
        gFaults.ending = true;
        gFaults.changed.notify_all();
        gFaults.changed.wait_for(lock, std::chrono::seconds(2),
                                 [] { return gFaults.waiting == 0; });
    }
    // Not fuse_unmount: the main thread calls it when the loop ends, and the two would race.
    umount2(mountpoint.c_str(), MNT_DETACH);
    _exit(0);
}

// The client side, for scripts.
int SendCommands(const char* path, int count, char** commands) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror(path);
        return 1;
    }
    FILE* answers = fdopen(fd, "r+");
    int status = 0;
    for (int i = 0; i < count; ++i) {
        std::fprintf(answers, "%s\n", commands[i]);
        std::fflush(answers);
        char line[256];
        if (std::fgets(line, sizeof line, answers) == nullptr) {
            return 1;
        }
        std::fputs(line, stdout);
        if (std::strcmp(line, "ok\n") != 0 && (line[0] < '0' || line[0] > '9')) {
            status = 1;
        }
    }
    std::fclose(answers);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--control") == 0) {
        return SendCommands(argv[2], argc - 3, argv + 3);
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BACKING MOUNTPOINT CONTROL_SOCKET [FSNAME]\n", argv[0]);
        return 2;
    }
    gBacking = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (gBacking < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const int control = Listen(argv[3]);
    if (control < 0) {
        std::perror(argv[3]);
        return 1;
    }
    const std::string fsname = argc > 4 ? argv[4] : "/dev/kvtest";
    const std::string options = "-ofsname=" + fsname + ",subtype=kvtest,default_permissions";
    std::vector<char*> fuseArgs = {argv[0], const_cast<char*>(options.c_str())};
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(fuseArgs.size()), fuseArgs.data());
    const fuse_operations ops = Operations();
    fuse* instance = fuse_new(&args, &ops, sizeof ops, nullptr);
    if (instance == nullptr || fuse_mount(instance, argv[2]) != 0) {
        std::fprintf(stderr, "%s: cannot mount\n", argv[2]);
        return 1;
    }
    // Only the thread that waits for them takes these signals; libfuse's own threads block
    // every signal, and so do the threads started below.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    std::thread([mountpoint = std::string(argv[2]), endSignals] {
        EndOnSignal(mountpoint, endSignals);
    }).detach();
    std::thread([control] {
        while (true) {
            const int client = accept4(control, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            std::thread(Serve, client).detach();
        }
    }).detach();

    std::printf("ready\n");
    std::fflush(stdout);
    fuse_loop_config* loop = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(loop, 64);
    fuse_loop_cfg_set_clone_fd(loop, 0);
    const int result = fuse_loop_mt(instance, loop);
    fuse_loop_cfg_destroy(loop);
    fuse_unmount(instance);
    fuse_destroy(instance);
    return result == 0 ? 0 : 1;
}
