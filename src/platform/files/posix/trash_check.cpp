#include "platform/files/posix/trash_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <vector>

#include "platform/files/posix/posix_util.h"

namespace platform::posix {
namespace {

// The top folder of the volume that holds `folder`, where its own trash folders live.
std::string VolumeTop(std::string folder, dev_t device) {
    // For /mnt/usb/docs on a volume mounted at /mnt/usb, the parent /mnt has another device
    // number, so the climb ends at /mnt/usb.
    while (folder != "/") {
        const std::string parent = ParentOf(folder);
        struct stat st;
        if (stat(parent.c_str(), &st) != 0 || st.st_dev != device) {
            break;
        }
        folder = parent;
    }
    return folder;
}

std::vector<std::string> TrashFolders(const std::string& path, dev_t device) {
    const std::string top = VolumeTop(ParentOf(path), device);
    // The root becomes an empty base, so that the joined paths start with one slash, not two.
    const std::string base = top == "/" ? "" : top;
    const std::string uid = std::to_string(getuid());
    return {std::string(g_get_user_data_dir()) + "/Trash", base + "/.Trash/" + uid,
            base + "/.Trash-" + uid};
}

bool HasRecord(const std::string& trash, const std::string& name) {
    struct stat st;
    const std::string info = trash + "/info/" + name + ".trashinfo";
    return stat(info.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// The name GIO gives the `number`th item of one name in a trash: the name itself, then the
// number before the part from the first dot on ("a.2.tar.gz", "b.3").
std::string NumberedTrashName(const std::string& name, int number) {
    if (number == 1) {
        return name;
    }
    const std::size_t dot = name.find('.');
    const std::string suffix = "." + std::to_string(number);
    return dot == std::string::npos ? name + suffix
                                    : name.substr(0, dot) + suffix + name.substr(dot);
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The trashed name is the original one, or that name with a number added when it was taken.
// The names the trash gives in turn are tried first, up to the first one free both ways (the
// trash would have taken it), so that a trash holding many items of one name costs no more
// than the trash's own search for a free name; only then is the whole folder looked through.
bool HoldsItem(const std::string& trash, const std::string& originalName, const struct stat& item) {
    const std::string files = trash + "/files/";
    struct stat st;
    // A trashed item keeps its identity: a trash on another volume cannot hold it.
    if (stat(files.c_str(), &st) != 0 || st.st_dev != item.st_dev) {
        return false;
    }
    for (int number = 1;; ++number) {
        const std::string name = NumberedTrashName(originalName, number);
        if (lstat((files + name).c_str(), &st) == 0) {
            if (SameFile(st, item)) {
                return HasRecord(trash, name);
            }
        } else if (!Exists(trash + "/info/" + name + ".trashinfo")) {
            break;
        }
    }
    Fd dir(open(files.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<FolderEntry> entries;
    if (!dir.Valid() || ListFolder(dir.Get(), entries) != 0) {
        return false;
    }
    for (const FolderEntry& entry : entries) {
        if (fstatat(dir.Get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(st, item)) {
            return HasRecord(trash, entry.name);
        }
    }
    return false;
}

}  // namespace

bool IsInTrash(const std::string& path, const struct stat& item) {
    const std::string name = NameOf(path);
    for (const std::string& trash : TrashFolders(path, item.st_dev)) {
        if (HoldsItem(trash, name, item)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform::posix
