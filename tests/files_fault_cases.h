// Shared frame of the file-service fault tables, on both systems: each case arranges real
// files in a fresh temporary folder, runs one operation and states what the whole folder must
// hold afterwards, byte for byte (support/tree_snapshot.h), so that a lost file, a
// half-written one or a forgotten temporary shows. The tables are one per service, built for
// Linux and for Windows; a row only one system can show stands in a block of that system, with
// the reason.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "win32/support/win_tree.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include "platform/files/posix/fault_injection.h"
#endif

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_tree.h"
#include "support/tree_snapshot.h"

// One value for each system, side by side in a shared table: the first on Linux, the second on
// Windows. A macro, so that the other system's names (EISDIR, ERROR_ACCESS_DENIED...) need not
// exist where they are not compiled.
#ifdef _WIN32
#define BY_SYSTEM(onLinux, onWindows) (onWindows)
#else
#define BY_SYSTEM(onLinux, onWindows) (onLinux)
#endif

namespace files_test {

using testing_support::Bytes;
using testing_support::CopyBranch;
using testing_support::Describe;
using testing_support::RemoveBranch;
using testing_support::Snapshot;
using testing_support::Take;
using testing_support::TempTree;

// Recurse into subfolders and clear attributes: what the file operations always ask for.
inline constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;

#ifdef _WIN32

using win_test::ToWide;

inline void MakeReadOnly(const std::string& path) {
    ASSERT_TRUE(SetFileAttributesW(ToWide(path).c_str(), FILE_ATTRIBUTE_READONLY)) << path;
}

// Hidden is an attribute on Windows, and the leading dot of the name on Linux: the fixtures
// give hidden items a name with a dot and mark them too.
inline void MakeHidden(const std::string& path) {
    ASSERT_TRUE(SetFileAttributesW(ToWide(path).c_str(), FILE_ATTRIBUTE_HIDDEN)) << path;
}

inline void HardLink(const std::string& existing, const std::string& link) {
    ASSERT_TRUE(CreateHardLinkW(ToWide(link).c_str(), ToWide(existing).c_str(), nullptr)) << link;
}

// A file's description once its read-only mark is gone.
inline std::string WithoutReadOnly(std::string description) {
    return description.replace(0, 7, "file --");
}

// What a folder made by the services is described as.
inline const std::string kNewFolder = "dir";

// Another program's handle on a file, for as long as the object lives. `share` is what it
// lets others do meanwhile: 0 is a file in use that nobody may even read.
class HeldOpen {
public:
    HeldOpen(const std::string& path, DWORD share)
        : handle_(CreateFileW(ToWide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
    }
    ~HeldOpen() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

private:
    HANDLE handle_;
};

// Under Wine only, which lets a Windows program start a Unix one: runs `script` (without double
// quotes) with the Unix shell, as another program on the same machine would act, for what no
// Windows call can make: names that differ only in case, Unix links. True when every command of
// it succeeded; false on Windows. Wine hands back no handle that waits for a Unix program, nor
// its exit code: the script writes its status into a file of its own, last, and that file is
// awaited (bounded).
inline bool RunUnixShell(const std::string& script) {
    static int runs = 0;
    const std::string status =
        "/tmp/kv-shell-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
    std::wstring command = L"sh -c \"(" + ToWide(script) + L"); echo $? > " + ToWide(status) +
                           L".part && mv " + ToWide(status) + L".part " + ToWide(status) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::wstring statusPath = L"Z:" + ToWide(status);
    for (wchar_t& c : statusPath) {
        c = c == L'/' ? L'\\' : c;
    }
    for (int check = 0; check < 30000; ++check) {
        const HANDLE file = CreateFileW(statusPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            char code[8] = {};
            DWORD got = 0;
            ReadFile(file, code, sizeof code - 1, &got, nullptr);
            CloseHandle(file);
            DeleteFileW(statusPath.c_str());
            return code[0] == '0' && (code[1] == '\n' || code[1] == '\0');
        }
        Sleep(1);
    }
    return false;
}

// The Unix path of a folder on Wine's Z: drive, the Unix root: "Z:\tmp\x\" is "/tmp/x/".
inline std::string UnixPathOf(const std::string& zPath) {
    std::string path = zPath.substr(2);
    for (char& c : path) {
        c = c == '\\' ? '/' : c;
    }
    return path;
}

// A tree on Wine's Z: drive, whose Unix path the Unix shell can reach.
inline constexpr char kUnixRoot[] = "Z:\\tmp\\";

#else

using platform::fault_injection::FailNext;
using platform::fault_injection::Fault;

inline void MakeReadOnly(const std::string& path) {
    ASSERT_EQ(chmod(path.c_str(), 0444), 0) << path;
}

// Hidden is the leading dot of the name on Linux, and an attribute on Windows: the fixtures
// give hidden items a name with a dot and mark them too, which is nothing more here.
inline void MakeHidden(const std::string&) {}

inline void HardLink(const std::string& existing, const std::string& link) {
    ASSERT_EQ(::link(existing.c_str(), link.c_str()), 0) << link;
}

inline void Link(const std::string& target, const std::string& link) {
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
}

// A file's description once its read-only mark is gone: the owner may write it again.
inline std::string WithoutReadOnly(std::string description) {
    return description.replace(0, 8, "file 644");
}

// What a folder made by the services is described as, under the tables' umask of 022.
inline const std::string kNewFolder = "dir 755";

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

#endif

// Another program using a file, for as long as the object lives: it lets nobody read it, or
// lets others read it but not remove, rename or replace it, or only has it open and leaves
// others free to do anything. On Windows a real handle of another program's kind. Linux keeps
// no file from anyone that way: there the file services' fault seam fails the next such
// operation on it (open, or remove) with EBUSY, and a file that is only open is a real
// descriptor.
class InUse {
public:
    enum Kind { Unreadable, Undeletable, OnlyOpen };

    InUse(const std::string& path, Kind kind) {
#ifdef _WIN32
        const DWORD share = kind == Unreadable ? 0
                            : kind == Undeletable
                                ? FILE_SHARE_READ
                                : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        held_ = std::make_unique<HeldOpen>(path, share);
#else
        if (kind == OnlyOpen) {
            descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            EXPECT_GE(descriptor_, 0) << path;
        } else {
            FailNext(kind == Unreadable ? Fault::Open : Fault::Remove, path, 1, EBUSY);
        }
#endif
    }
#ifndef _WIN32
    ~InUse() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
#endif
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

private:
#ifdef _WIN32
    std::unique_ptr<HeldOpen> held_;
#else
    int descriptor_ = -1;
#endif
};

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

struct FaultCase {
    const char* name;
    std::function<void(TempTree&)> arrange;
    std::function<bool(TempTree&)> act;
    bool expected;
    // Turns the snapshot taken before the operation into the one expected after it.
    std::function<void(Snapshot&)> change;
};

inline void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultTable : public testing::TestWithParam<FaultCase> {
protected:
#ifndef _WIN32
    void TearDown() override {
        platform::fault_injection::ClearFaults();
    }
#endif

    void Run() {
        const FaultCase& c = GetParam();
        ASSERT_TRUE(tree_.Valid());
        c.arrange(tree_);
        Snapshot expected = Take(tree_.Root());
        EXPECT_EQ(c.act(tree_), c.expected);
        if (c.change) {
            c.change(expected);
        }
        EXPECT_EQ(Take(tree_.Root()), expected);
    }

    TempTree tree_;
};

inline std::string CaseName(const testing::TestParamInfo<FaultCase>& info) {
    return info.param.name;
}

}  // namespace files_test
