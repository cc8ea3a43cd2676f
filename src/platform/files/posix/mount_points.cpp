/*
 * Answers whether a folder is, or contains, the root of a mounted volume, and says yes whenever it
 * cannot find out. The path is resolved and tested as a volume root first, then compared with the
 * mount points of the system's table. Only when that table yields nothing are the subfolders
 * opened one after another and their identity compared with the top folder's.
 */
#include "platform/files/posix/mount_points.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/files/posix/folder_identity.h"
#include "platform/files/posix/posix_util.h"

namespace platform::posix {
namespace {

// With O_NOFOLLOW, a folder swapped for a link after it was listed fails to open, which the walk
// counts as a mount point.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Deeper than any real tree, so that a looping file system cannot keep the walk going.
constexpr int kDeepestWalk = 4096;

// The table writes a space, tab, line feed or backslash of a path as \ and three octal digits.
std::string Unescaped(const std::string& field) {
    std::string path;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // "\040" is octal 32, a space. The loop's own step passes the backslash and `i += 3` the
        // digits; anything that is not a full escape is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                path += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        path += field[i];
    }
    return path;
}

// The mount points of this process's mount table, false when it cannot be read.
bool MountPoints(std::vector<std::string>& points) {
    std::ifstream table("/proc/self/mountinfo");
    if (!table) {
        return false;
    }
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string field;
        // The mount point is the fifth field. A shorter line leaves the stream failed and is
        // skipped.
        for (int i = 0; i < 5 && fields >> field; ++i) {
        }
        if (fields) {
            points.push_back(Unescaped(field));
        }
    }
    return !points.empty();
}

// The character after the prefix must be a slash: "/mnt/ab" is not below "/mnt/a", but "/mnt/a/b"
// is. "/" already ends in one, so it needs its own case.
bool IsAtOrBelow(const std::string& point, const std::string& folder) {
    return point == folder ||
           (point.size() > folder.size() && point.compare(0, folder.size(), folder) == 0 &&
            (folder == "/" || point[folder.size()] == '/'));
}

// Each level keeps its folder open while it descends, so running out of descriptors also ends in
// true.
bool WalkFindsMountPoint(int dir, const FolderIdentity& top, int depth) {
    std::vector<FolderEntry> entries;
    if (depth > kDeepestWalk || ListFolder(dir, entries) != 0) {
        return true;
    }
    for (const FolderEntry& entry : entries) {
        if (entry.type != DT_DIR) {
            continue;
        }
        Fd folder(openat(dir, entry.name.c_str(), kFolderFlags));
        FolderIdentity identity;
        if (!folder.Valid() || IdentifyFolder(folder.Get(), identity) != 0 ||
            !SameVolume(top, identity) || WalkFindsMountPoint(folder.Get(), top, depth + 1)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool HoldsMountPoint(const std::string& path) {
    // The table holds resolved paths, so a link in `path` would keep the comparison from matching.
    // realpath allocates the result, hence free.
    const std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
    if (!resolved) {
        return true;
    }
    if (IsVolumeRoot(resolved.get())) {
        return true;
    }
    std::vector<std::string> points;
    if (MountPoints(points)) {
        for (const std::string& point : points) {
            if (IsAtOrBelow(point, resolved.get())) {
                return true;
            }
        }
        return false;
    }
    Fd dir(open(resolved.get(), kFolderFlags));
    FolderIdentity top;
    return !dir.Valid() || IdentifyFolder(dir.Get(), top) != 0 ||
           WalkFindsMountPoint(dir.Get(), top, 0);
}

}  // namespace platform::posix
