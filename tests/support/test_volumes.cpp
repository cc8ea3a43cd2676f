/*
 * Builds a mounted filesystem in a new folder under /var/tmp and takes it apart again. The
 * constructor makes the folder and hands over to Mount(), which checks what the machine offers,
 * then creates an image, formats it, attaches a loop device for exFAT and starts the driver; a
 * tmpfs needs only root and one mount call. Outside commands go through Run(), and MountedAs()
 * confirms the result by the filesystem type the kernel reports. The members record what was
 * reached, and the destructor undoes it in reverse order. MountedHere does a single mount at a
 * folder the caller names.
 */
#include "support/test_volumes.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {

constexpr long kFuseMagic = 0x65735546;
constexpr long kTmpfsMagic = 0x01021994;
// A FUSE driver answers as soon as it runs; this bounds a driver that never does.
constexpr int kMountChecks = 5000;

// Runs `arguments` (the program looked up in PATH, then its arguments), its output in `output`.
// Returns its exit code, or -1 when it could not be run.
int Run(const std::vector<std::string>& arguments, std::string& output) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends are close-on-exec but the copies made by dup2 are not, so the child keeps the
    // pipe only as its output and error streams.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the writing end must go before the reading starts, or the end of the
    // output would never come. Reading comes before waitpid because a child that fills the pipe
    // stops until someone empties it.
    close(pipeEnds[1]);
    output.clear();
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasProgram(const std::string& name) {
    const char* path = getenv("PATH");
    std::string folders = std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin";
    std::size_t start = 0;
    // With PATH "/usr/bin" the list is "/usr/bin:/usr/sbin:/sbin", 24 characters: the ends are 8,
    // 18 and 24, the last taken from the size because no colon is left, and start = 25 then stops
    // the loop.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The tools of each kind and the Debian package that brings them.
struct Tools {
    const char* format;
    const char* driver;
    const char* package;
};

// Anything but Fat gets the exFAT tools, so Mount() deals with SmallTmpfs before it asks.
Tools ToolsOf(VolumeKind kind) {
    return kind == VolumeKind::Fat
               ? Tools{"mkfs.fat", "fusefat", "dosfstools and fusefat"}
               : Tools{"mkfs.exfat", "mount.exfat-fuse", "exfatprogs and exfat-fuse"};
}

// Until the mount is in place statfs describes the filesystem under the folder, so another type
// means wait and try again: 5000 checks with a pause of 1 ms each, about five seconds, before
// giving up.
bool MountedAs(const std::string& mountPoint, long magic) {
    for (int check = 0; check < kMountChecks; ++check) {
        struct statfs st;
        if (statfs(mountPoint.c_str(), &st) == 0 && st.f_type == magic) {
            return true;
        }
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

}  // namespace

const char* VolumeName(VolumeKind kind) {
    switch (kind) {
        case VolumeKind::Fat:
            return "Fat";
        case VolumeKind::ExFat:
            return "ExFat";
        case VolumeKind::SmallTmpfs:
            return "SmallTmpfs";
    }
    return "";
}

TestVolume::TestVolume(VolumeKind kind, long long bytes) {
    char folder[] = "/var/tmp/kv-volume-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        whyNot_ = std::string("cannot make a folder for the volume: ") + std::strerror(errno);
        return;
    }
    folder_ = folder;
    image_ = folder_ + "/image";
    mountPoint_ = folder_ + "/mounted";
    mkdir(mountPoint_.c_str(), 0755);
    mounted_ = Mount(kind, bytes);
}

bool TestVolume::Mount(VolumeKind kind, long long bytes) {
    if (geteuid() != 0) {
        whyNot_ = "mounting a volume needs root";
        return false;
    }
    if (kind == VolumeKind::SmallTmpfs) {
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            whyNot_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
            return false;
        }
        return MountedAs(mountPoint_, kTmpfsMagic);
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        whyNot_ = "the kernel offers no FUSE here (/dev/fuse)";
        return false;
    }
    const Tools tools = ToolsOf(kind);
    if (!HasProgram(tools.format) || !HasProgram(tools.driver)) {
        whyNot_ = std::string(tools.format) + " or " + tools.driver + " is missing (packages " +
                  tools.package + ", which tools/setup.sh installs)";
        return false;
    }
    std::string output;
    const int image = open(image_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // The size is set before formatting, as the formatter is given only the file's name.
    const bool sized = image >= 0 && ftruncate(image, bytes) == 0;
    if (image >= 0) {
        close(image);
    }
    if (!sized || Run({tools.format, image_}, output) != 0) {
        whyNot_ = std::string(tools.format) + " failed: " + output;
        return false;
    }
    std::string device = image_;
    if (kind == VolumeKind::ExFat) {
        if (Run({"losetup", "--find", "--show", image_}, output) != 0) {
            whyNot_ = "no loop device for the exFAT driver: " + output;
            return false;
        }
        // losetup prints a line such as "/dev/loop3", whose newline is cut off here. Keeping the
        // name in the member at once lets the destructor detach the device even if the driver
        // fails next.
        loopDevice_ = output.substr(0, output.find('\n'));
        device = loopDevice_;
    }
    const std::vector<std::string> command =
        kind == VolumeKind::Fat
            ? std::vector<std::string>{tools.driver, "-o", "rw+", device, mountPoint_}
            : std::vector<std::string>{tools.driver, device, mountPoint_};
    if (Run(command, output) != 0 || !MountedAs(mountPoint_, kFuseMagic)) {
        whyNot_ = std::string(tools.driver) + " did not mount the image: " + output;
        return false;
    }
    return true;
}

TestVolume::~TestVolume() {
    // A busy volume refuses the plain unmount; MNT_DETACH then takes it out of the tree at once
    // and finishes when its last user is gone.
    if (mounted_ && umount2(mountPoint_.c_str(), 0) != 0) {
        umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    std::string output;
    if (!loopDevice_.empty()) {
        Run({"losetup", "--detach", loopDevice_}, output);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        // remove() takes single entries, so should the volume still be mounted its contents are
        // not deleted.
        std::filesystem::remove(mountPoint_, ignored);
        std::filesystem::remove(image_, ignored);
        std::filesystem::remove(folder_, ignored);
    }
}

MountedHere::MountedHere(const std::string& source, const std::string& at, bool bind) : at_(at) {
    // Without `bind`, `source` is not used. The folder `at` must exist already, as mount does not
    // make it.
    mounted_ = bind ? mount(source.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0
                    : mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") == 0;
}

MountedHere::~MountedHere() {
    if (mounted_) {
        umount2(at_.c_str(), MNT_DETACH);
    }
}

}  // namespace testing_support
