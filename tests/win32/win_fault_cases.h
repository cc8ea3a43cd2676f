// Shared frame of the Windows file-service fault tables, as on Linux: each case arranges real
// files in a fresh temporary folder, runs one operation and states what the whole folder must
// hold afterwards, byte for byte and attribute for attribute, so that a lost file, a
// half-written one or a forgotten temporary shows.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "win32/support/win_tree.h"

namespace win_test {

inline std::string Bytes(int size, char seed) {
    std::string data(static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i) {
        data[static_cast<std::size_t>(i)] = static_cast<char>(seed + i * 7);
    }
    return data;
}

inline void MakeReadOnly(WinTree& t, const std::string& relative) {
    t.SetAttributes(relative, FILE_ATTRIBUTE_READONLY);
}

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

struct FaultCase {
    const char* name;
    std::function<void(WinTree&)> arrange;
    std::function<bool(WinTree&)> act;
    bool expected;
    // Turns the snapshot taken before the operation into the one expected after it.
    std::function<void(Snapshot&)> change;
};

inline void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultTable : public testing::TestWithParam<FaultCase> {
protected:
    void Run() {
        const FaultCase& c = GetParam();
        ASSERT_FALSE(tree_.Root().empty());
        c.arrange(tree_);
        Snapshot expected = Take(tree_.Root());
        EXPECT_EQ(c.act(tree_), c.expected);
        if (c.change) {
            c.change(expected);
        }
        EXPECT_EQ(Take(tree_.Root()), expected);
    }

    WinTree tree_;
};

inline std::string CaseName(const testing::TestParamInfo<FaultCase>& info) {
    return info.param.name;
}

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
constexpr char kUnixRoot[] = "Z:\\tmp\\";

}  // namespace win_test
