#include "platform/filelist/drive_roots.h"

#include <sys/stat.h>

#include <QFile>
#include <QSet>
#include <algorithm>

#include "platform/filelist.h"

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
// as the folder it almost always is rather than asked.
bool IsNetworkShare(const QByteArray& type) {
    static const QSet<QByteArray> types = {"nfs",   "nfs4", "cifs",      "smb3",
                                           "smbfs", "9p",   "fuse.sshfs"};
    return types.contains(type);
}

bool IsFolder(const QByteArray& path) {
    struct stat st;
    return stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsDriveLike(const QByteArray& device, const QByteArray& type) {
    if (SystemTypes().contains(type)) {
        return false;
    }
    return device.startsWith("/dev/") || StorageWithoutDevice().contains(type);
}

}  // namespace

std::vector<std::string> DriveRootsFromMountTable(const QByteArray& table) {
    std::vector<std::string> others;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3) {
            continue;
        }
        const QByteArray mountPoint = Unescape(fields[1]);
        // Only an absolute path names a place to show; a damaged line names none.
        if (!mountPoint.startsWith('/') || mountPoint.contains('\0') || mountPoint == "/" ||
            !IsDriveLike(fields[0], fields[2]) || UnderSystemFolder(mountPoint) ||
            (!IsNetworkShare(fields[2]) && !IsFolder(mountPoint))) {
            continue;
        }
        others.push_back(mountPoint.toStdString() + '/');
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
