// The recycle bin the tests reach. On Linux a home folder of the test process's own, made while
// static objects are built: GLib reads the home and data folders once, at its first call, and
// keeps them, so the user's real trash is never touched. On Windows the bin of the runner's own
// user (tools/wine-run.sh empties it before the tests and names its folder), where the shell
// asks before each item goes: a helper answers Yes as the user would.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "win32/support/screen_user.h"
#endif

namespace testing_support {

#ifdef _WIN32
class PrivateHome {
public:
    explicit PrivateHome(const std::string&) : answerer_([this] { AnswerYes(); }) {}
    ~PrivateHome() {
        stop_ = true;
        answerer_.join();
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    // Where the bin keeps an item it took under `name`.
    std::string TrashFile(const std::string& name) const {
        const char* bin = std::getenv("KV_TEST_TRASH_FILES");
        std::string path = std::string(bin != nullptr ? bin : "") + name;
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

private:
    // The shell's question is the only dialog of the tests with a Yes button: the program's
    // own questions are scripted. It comes from the thread the long call runs on.
    void AnswerYes() {
        while (!stop_) {
            if (HWND question = win_test::FindDialog(0);
                question != nullptr && GetDlgItem(question, IDYES) != nullptr) {
                win_test::Press(question, IDYES);
                while (!stop_ && IsWindow(question) && IsWindowVisible(question)) {
                    Sleep(20);
                }
            }
            Sleep(20);
        }
    }

    std::atomic<bool> stop_{false};
    std::thread answerer_;
};
#else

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

#endif

}  // namespace testing_support
