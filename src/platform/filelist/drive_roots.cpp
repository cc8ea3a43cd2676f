#include "platform/filelist/drive_roots.h"

#include <sys/stat.h>

#include <QFile>
#include <QSet>
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/filelist.h"
#include "platform/toolkit.h"

namespace platform::filelist {
namespace {

// File systems that hold the user's files even without a /dev device behind them.
const QSet<QByteArray>& StorageWithoutDevice() {
    static const QSet<QByteArray> types = {"nfs", "nfs4",     "cifs", "smb3",  "smbfs",
                                           "9p",  "virtiofs", "zfs",  "btrfs", "fuse.sshfs"};
    return types;
}

// Kernel, memory and packaging file systems: never something a user browses as a drive.
const QSet<QByteArray>& SystemTypes() {
    static const QSet<QByteArray> types = {
        "proc",        "sysfs",       "cgroup",          "cgroup2",   "devpts",    "devtmpfs",
        "tmpfs",       "ramfs",       "mqueue",          "debugfs",   "tracefs",   "securityfs",
        "pstore",      "bpf",         "configfs",        "fusectl",   "hugetlbfs", "autofs",
        "binfmt_misc", "efivarfs",    "rpc_pipefs",      "nsfs",      "squashfs",  "overlay",
        "selinuxfs",   "fuse.portal", "fuse.gvfsd-fuse", "fuse.lxcfs"};
    return types;
}

bool UnderSystemFolder(const QByteArray& mountPoint) {
    static const char* const kSystemFolders[] = {"/proc/", "/sys/",     "/dev/", "/run/",
                                                 "/snap/", "/var/lib/", "/boot/"};
    const QByteArray withSlash = mountPoint + '/';
    // Removable media mounted by the desktop live under /run/media.
    if (withSlash.startsWith("/run/media/")) {
        return false;
    }
    return std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders),
                       [&](const char* folder) { return withSlash.startsWith(folder); });
}

// The mount table writes blanks, tabs, newlines and backslashes as octal escapes.
QByteArray Unescape(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '7') {
            out.append(static_cast<char>(field.mid(i + 1, 3).toInt(nullptr, 8)));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return out;
}

// A network share whose server is gone can hold a stat for minutes: its mount point is taken
// as the folder it almost always is rather than asked at all.
bool IsNetworkShare(const QByteArray& type) {
    static const QSet<QByteArray> types = {"nfs",   "nfs4", "cifs",      "smb3",
                                           "smbfs", "9p",   "fuse.sshfs"};
    return types.contains(type);
}

// Whether mount points are folders (a file can be mounted over a file), asked on threads of
// their own: a volume that stopped answering holds whoever asks it about its mount point, and
// the drive list is read on the user-interface thread too. An answer is kept for as long as the
// mount table names the same mount there; a mount point whose answer does not come in time is
// taken for the folder it almost always is, and is not asked again while its question waits.
class MountPointKinds {
public:
    static MountPointKinds& Shared() {
        static auto* kinds = new MountPointKinds;  // outlives every question still waiting
        return *kinds;
    }

    // For each mount point with its table line's device and type, whether to show it.
    std::vector<bool> AreFolders(const std::vector<std::array<QByteArray, 3>>& mounts) {
        std::vector<std::string> keys;
        std::vector<std::string> asked;
        std::unique_lock lock(mutex_);
        for (const auto& [point, device, type] : mounts) {
            std::string key = (point + '\0' + device + '\0' + type).toStdString();
            if (known_.emplace(key, Kind::Asking).second) {
                Ask(key, point.toStdString());
                asked.push_back(key);
            }
            keys.push_back(std::move(key));
        }
        // Only new questions are waited for: one that went unanswered before is left alone.
        answered_.wait_for(lock, kAnswerTime, [&] {
            return std::none_of(asked.begin(), asked.end(), [&](const std::string& key) {
                return known_[key] == Kind::Asking;
            });
        });
        std::vector<bool> folders;
        for (const std::string& key : keys) {
            folders.push_back(known_[key] != Kind::NotFolder);
        }
        return folders;
    }

private:
    enum class Kind { Asking, Folder, NotFolder };
    // Local file systems answer in microseconds.
    static constexpr std::chrono::milliseconds kAnswerTime{50};

    void Ask(const std::string& key, const std::string& point) {
        RunDetached([this, key, point] {
            struct stat st;
            const bool folder = stat(point.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            {
                const std::lock_guard lock(mutex_);
                known_[key] = folder ? Kind::Folder : Kind::NotFolder;
            }
            answered_.notify_all();
        });
    }

    std::mutex mutex_;
    std::condition_variable answered_;
    std::map<std::string, Kind> known_;
};

bool IsDriveLike(const QByteArray& device, const QByteArray& type) {
    if (SystemTypes().contains(type)) {
        return false;
    }
    return device.startsWith("/dev/") || StorageWithoutDevice().contains(type);
}

}  // namespace

std::vector<std::string> DriveRootsFromMountTable(const QByteArray& table) {
    std::vector<std::string> others;
    // Mount points to ask about: point, device, type.
    std::vector<std::array<QByteArray, 3>> asked;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3) {
            continue;
        }
        const QByteArray mountPoint = Unescape(fields[1]);
        // Only an absolute path names a place to show; a damaged line names none.
        if (!mountPoint.startsWith('/') || mountPoint.contains('\0') || mountPoint == "/" ||
            !IsDriveLike(fields[0], fields[2]) || UnderSystemFolder(mountPoint)) {
            continue;
        }
        if (IsNetworkShare(fields[2])) {
            others.push_back(mountPoint.toStdString() + '/');
        } else {
            asked.push_back({mountPoint, fields[0], fields[2]});
        }
    }
    const std::vector<bool> folders = MountPointKinds::Shared().AreFolders(asked);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (folders[i]) {
            others.push_back(asked[i][0].toStdString() + '/');
        }
    }
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    others.insert(others.begin(), "/");
    return others;
}

}  // namespace platform::filelist

namespace platform {

std::vector<std::string> DriveRoots() {
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly)) {
        return {"/"};
    }
    // Files under /proc report no size, so read to the end rather than by size.
    return filelist::DriveRootsFromMountTable(mounts.readAll());
}

}  // namespace platform
