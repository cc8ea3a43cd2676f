// The log on Windows: the system's text of a Windows error code with its number, and each line
// on the standard error stream, its path's bytes escaped where they are no UTF-8.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log.h"
#include "win32/support/win_tree.h"

namespace {

using win_test::WinTree;

// What the standard error stream receives while `write` runs, caught in a file.
std::string StandardErrorOf(const WinTree& tree, void (*write)()) {
    const std::string file = tree.Path("stderr.txt");
    std::fflush(stderr);
    const int saved = _dup(_fileno(stderr));
    const int caught = _open(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0600);
    _dup2(caught, _fileno(stderr));
    // The Win32 handle follows the descriptor only for what goes through the runtime; the
    // log asks the system for it, so it is set too.
    const HANDLE before = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(caught)));
    write();
    std::fflush(stderr);
    SetStdHandle(STD_ERROR_HANDLE, before);
    _dup2(saved, _fileno(stderr));
    _close(saved);
    _close(caught);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ErrorText, IsTheSystemsMessageWithTheCode) {
    const std::string denied = platform::ErrorText(ERROR_ACCESS_DENIED);
    EXPECT_TRUE(denied.ends_with(" (error 5)")) << denied;
    EXPECT_GT(denied.size(), std::string(" (error 5)").size()) << "the system's text is there";
    EXPECT_EQ(denied.find_first_of("\r\n"), std::string::npos) << "one line";
    EXPECT_EQ(platform::ErrorText(0x2BADF00D), "Unknown error (error 732819469)");
}

TEST(LogFailure, WritesTheLineOnTheStandardErrorStream) {
    WinTree tree;
    const std::string written = StandardErrorOf(tree, [] {
        // An unpaired surrogate survives as WTF-8 in a name; the line shows its bytes.
        platform::LogFailure(platform::LogArea::Copy, "copy file",
                             "C:\\dossier\\caf\xc3\xa9\xed\xa0\x80.txt", "D:\\cible\\",
                             ERROR_SHARING_VIOLATION);
        platform::LogRefusal(platform::LogArea::Rename, "rename", "C:\\", "a drive");
    });
    EXPECT_EQ(written,
              "kv.copy: copy file \"C:\\dossier\\caf\xc3\xa9\\xED\\xA0\\x80.txt\" to "
              "\"D:\\cible\\\": " +
                  platform::ErrorText(ERROR_SHARING_VIOLATION) +
                  "\nkv.rename: rename \"C:\\\": refused: a drive\n");
}

}  // namespace
