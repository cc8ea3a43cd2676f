/*
 * Cuts path texts without touching the disk, makes random names, and climbs from an open folder
 * towards the root. ParentOf and NameOf expect trailing separators to be gone already, as
 * NativePath leaves them: "/a/b/" would give the parent "/a/b" and an empty name.
 */
#include "platform/files/posix/posix_util.h"

#include <fcntl.h>
#include <stdlib.h>

#include <cstdio>

namespace platform::posix {

std::string NativePath(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return {};
    }
    std::string native = path;
    while (native.size() > 1 && native.back() == '/') {
        native.pop_back();
    }
    return native;
}

std::string ParentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // With the only slash at index 0 the parent is the root: "/a" gives "/", not an empty text.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryName(const char* purpose) {
    char name[64];
    std::snprintf(name, sizeof name, ".kv-%s-%08x%08x", purpose, arc4random(), arc4random());
    return name;
}

bool IsSameOrInside(int dir, const struct stat& ancestor) {
    Fd current(openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!current.Valid() || fstat(current.Get(), &st) != 0) {
        return false;
    }
    // Bounded so that a broken file system cannot keep us climbing forever.
    for (int depth = 0; depth < 4096; ++depth) {
        if (SameFile(st, ancestor)) {
            return true;
        }
        Fd parent(openat(current.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat parentSt;
        // At the root ".." leads back to the same folder, so equal identities end the climb
        // without a match.
        if (!parent.Valid() || fstat(parent.Get(), &parentSt) != 0 || SameFile(parentSt, st)) {
            return false;
        }
        current = std::move(parent);
        st = parentSt;
    }
    return false;
}

}  // namespace platform::posix
