// The shell's type names and system icons of the Windows list, asked once per kind of entry
// (per extension for files) and shared by every list: a folder of 100,000 files costs as many
// shell look-ups as it has extensions. Look-ups run on the thread that lists the folder.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/filelist/win32/drive_roots_win32.h"

namespace platform::filelist::win32 {

class ShellTypes {
public:
    // Fixed kinds; extensions and drives take the indices after them.
    static constexpr std::uint32_t kFolder = 0;
    static constexpr std::uint32_t kParent = 1;
    static constexpr std::uint32_t kPlainFile = 2;  // no extension
    // Past this many kinds, a file's type is asked for its own name when it is shown.
    static constexpr std::uint32_t kUncached = UINT32_MAX;

    static ShellTypes& Shared();

    // The kind of a file named `name` (UTF-8), asked of the shell the first time its extension
    // comes. Any thread that has entered COM may call it.
    std::uint32_t ForFileName(std::string_view name);
    // The kind of a drive root ("C:\"). The shell is asked only about fixed and memory drives,
    // which answer at once; an empty card reader or a network drive is never touched.
    std::uint32_t ForDrive(const std::wstring& root);
    // The kind of a drive that did not answer in time (a volume that stopped answering): the
    // one it had at an earlier listing, or an unknown drive's picture without a type name.
    std::uint32_t ForUnansweredDrive(const std::wstring& root);

    // The shell's type name; a kUncached row names its file (UTF-8).
    std::wstring TypeName(std::uint32_t kind, std::string_view fileName = {});
    // The icon's index in the system image lists, -1 when the shell gave none.
    int IconIndex(std::uint32_t kind, std::string_view fileName = {});

    // The system's image lists (16 and 32 pixels), which the system owns: lists share them.
    static HIMAGELIST SmallImages();
    static HIMAGELIST LargeImages();

private:
    struct Kind {
        std::wstring typeName;
        int icon = -1;
    };

    ShellTypes();
    static Kind AskAboutFile(const std::wstring& fileName, DWORD attributes);
    static Kind AskAboutExtensionOf(std::string_view fileName);
    std::uint32_t Intern(const std::wstring& key, const Kind& kind);
    // The system's picture of a drive of this kind.
    Kind StockKind(DriveKind drive);

    static constexpr std::size_t kMaxKinds = 4096;
    // Protected by mutex_: lists on several threads ask at once.
    std::mutex mutex_;
    std::vector<Kind> kinds_;
    std::unordered_map<std::wstring, std::uint32_t> byKey_;
};

}  // namespace platform::filelist::win32
