// A home folder of the test process's own, for the tests that reach the trash. Made while
// static objects are built: GLib reads the home and data folders once, at its first call, and
// keeps them, so the user's real trash is never touched.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class PrivateHome {
public:
    explicit PrivateHome(const std::string& tag) {
        std::string pattern = "/tmp/kv-" + tag + "-home-XXXXXX";
        path_ = mkdtemp(pattern.data());
        setenv("HOME", path_.c_str(), 1);
        setenv("XDG_DATA_HOME", (path_ + "/.local/share").c_str(), 1);
    }
    ~PrivateHome() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    // Where the home trash keeps an item it took under `name`.
    std::string TrashFile(const std::string& name) const {
        return path_ + "/.local/share/Trash/files/" + name;
    }

private:
    std::string path_;
};

}  // namespace testing_support
