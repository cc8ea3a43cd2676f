// Shared frame of the file-service fault tables: each case arranges real files in a fresh
// temporary folder, runs one operation and states what the whole folder must hold afterwards,
// byte for byte, so that a lost file, a half-written one or a forgotten temporary shows.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files/posix/fault_injection.h"
#include "support/temp_tree.h"

namespace files_test {

using platform::fault_injection::FailNext;
using platform::fault_injection::Fault;
using testing_support::TempTree;
using Snapshot = std::map<std::string, std::string>;

// Recurse into subfolders and clear attributes: what the file operations always ask for.
inline constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;

inline std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        hex += kDigits[(static_cast<unsigned char>(byte) >> 4) & 0xF];
        hex += kDigits[static_cast<unsigned char>(byte) & 0xF];
    }
    return hex;
}

inline std::string Describe(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return "missing";
    }
    char mode[16];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(st.st_mode & 07777));
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        return "link " + std::string(target, length < 0 ? 0 : static_cast<std::size_t>(length));
    }
    if (S_ISDIR(st.st_mode)) {
        return std::string("dir ") + mode;
    }
    if (!S_ISREG(st.st_mode)) {
        return std::string("special ") + mode;  // a fifo, never opened: it would wait for a writer
    }
    std::ifstream file(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    return std::string("file ") + mode + " " + Hex(content);
}

inline void TakeInto(Snapshot& snapshot, const std::string& root, const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + "/" + name;
        snapshot[path.substr(root.size())] = Describe(path);
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            TakeInto(snapshot, root, path);
        }
    }
    closedir(listing);
}

// Every entry below `root`, hidden ones included, links described rather than followed.
inline Snapshot Take(const std::string& root) {
    Snapshot snapshot;
    std::string folder = root;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    // Paths are named relative to `root` as given, which ends with its separator.
    TakeInto(snapshot, folder.size() < root.size() ? folder + "/" : folder, folder);
    return snapshot;
}

// Runs `work` in a child process whose files may not grow past `limit` bytes: the disk that
// fills up, felt even by root.
inline bool WithFileSizeLimit(rlim_t limit, const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// How a child process that ran one operation ended.
struct ChildEnd {
    bool exited = false;
    int code = -1;   // the exit code: 0 when the operation succeeded
    int signal = 0;  // the signal that ended it
};

// Runs `work` in a child process, a program of its own. Each time the child stops itself (a
// planned SIGSTOP), `whileStopped` acts as another program would at that moment, and then the
// child goes on.
inline ChildEnd InChild(const std::function<bool()>& work,
                        const std::function<void()>& whileStopped = nullptr) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status)) {
        if (whileStopped) {
            whileStopped();
        }
        kill(child, SIGCONT);
    }
    ChildEnd end;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

// Waits (bounded) until the clock the file systems stamp changes with has passed the last
// change of `path`, so that a process started from now on sees it as older than itself.
inline bool WaitUntilPast(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return false;
    }
    for (int i = 0; i < 100000; ++i) {
        timespec now;
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > st.st_ctim.tv_sec ||
            (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec)) {
            return true;
        }
        const timespec pause{0, 100000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

// The temporaries of a copy or move that a snapshot holds.
inline std::vector<std::string> Temporaries(const Snapshot& snapshot) {
    std::vector<std::string> found;
    for (const auto& entry : snapshot) {
        const auto slash = entry.first.rfind('/');
        const std::string name =
            slash == std::string::npos ? entry.first : entry.first.substr(slash + 1);
        if (name.starts_with(".kv-")) {
            found.push_back(entry.first);
        }
    }
    return found;
}

inline std::string Bytes(int size, char seed) {
    std::string data(static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i) {
        data[static_cast<std::size_t>(i)] = static_cast<char>(seed + i * 7);
    }
    return data;
}

inline void Link(const std::string& target, const std::string& link) {
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
}

inline void MakeReadOnly(const std::string& path) {
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
}

struct FaultCase {
    const char* name;
    std::function<void(testing_support::TempTree&)> arrange;
    std::function<bool(testing_support::TempTree&)> act;
    bool expected;
    // Turns the snapshot taken before the operation into the one expected after it.
    std::function<void(Snapshot&)> change;
};

inline void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultTable : public testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override { platform::fault_injection::ClearFaults(); }

    void Run() {
        const FaultCase& c = GetParam();
        c.arrange(tree_);
        Snapshot expected = Take(tree_.Root());
        EXPECT_EQ(c.act(tree_), c.expected);
        if (c.change) {
            c.change(expected);
        }
        EXPECT_EQ(Take(tree_.Root()), expected);
    }

    testing_support::TempTree tree_;
};

inline std::string CaseName(const testing::TestParamInfo<FaultCase>& info) {
    return info.param.name;
}

// Entries of `snapshot` under `from` copied under `to`, as a complete copy would leave them.
inline bool InBranch(const std::string& path, const std::string& from) {
    return path == from || path.starts_with(from + "/");
}

inline void CopyBranch(Snapshot& snapshot, const std::string& from, const std::string& to) {
    Snapshot added;
    for (const auto& [path, description] : snapshot) {
        if (InBranch(path, from)) {
            added[to + path.substr(from.size())] = description;
        }
    }
    for (const auto& [path, description] : added) {
        snapshot[path] = description;
    }
}

inline void RemoveBranch(Snapshot& snapshot, const std::string& from) {
    for (auto it = snapshot.begin(); it != snapshot.end();) {
        it = InBranch(it->first, from) ? snapshot.erase(it) : ++it;
    }
}

}  // namespace files_test
