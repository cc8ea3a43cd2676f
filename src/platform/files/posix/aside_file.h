// A file written beside its final place and given its name only when complete: unnamed
// (O_TMPFILE) where the file system allows it, so that a killed copy leaves nothing behind,
// otherwise under a hidden temporary name, marked as ours and held as in use while it is
// written (temporaries.h).
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/temporaries.h"

namespace platform::posix {

class AsideFile {
public:
    // LinkAs when this system cannot give an unnamed file a name: write the data again, named.
    static constexpr int kUnnamedUnusable = -1;

    AsideFile() = default;
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;
    // Whatever did not take its place goes.
    ~AsideFile();

    // Creates the file in the folder `dir`; `named` asks for the named form. An unnamed file
    // can be made with the permissions `unnamedMode` at once (nobody can open it before it has
    // a name); a named one is made private (0600). Returns 0 or an errno value.
    int Create(int dir, bool named, mode_t unnamedMode = 0600);
    int Get() const { return fd_.Get(); }
    // The permission bits an unnamed file was made with (after the process's umask); -1 for a
    // named one.
    int UnnamedPermissions() const { return Named() ? -1 : static_cast<int>(ours_.st_mode & 0777); }

    // Once the data is written: a named file is closed now, so that an error the system
    // reports only on close comes before the file takes a name that someone may rely on.
    int Complete();
    // Gives the file the name `name`, never over an existing entry (EEXIST then).
    int LinkAs(const char* name);
    // Gives the file the name `name` over what stands there.
    int ReplaceAs(const char* name);

private:
    int NameUnnamed(const char* name);
    bool Named() const { return !temporary_.empty(); }

    int dir_ = -1;
    Fd fd_;
    std::string temporary_;  // the current name while it has a temporary one
    struct stat ours_ {};
    TemporaryMark mark_;  // goes after the file itself
};

}  // namespace platform::posix
