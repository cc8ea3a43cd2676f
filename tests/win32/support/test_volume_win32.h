// The FUSE test volume the Windows tests reach under Wine (tests/win32/test_volume_mount.sh
// mounts it as root around them, since Wine's user cannot mount), and its control commands
// (tests/volumes/test_volume.cpp), handed to the fixture's relay through files: Wine gives its
// programs no Unix socket. A test using it is built with KV_TEST_VOLUME_DIR, the fixture's
// folder as Wine names it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/wtf8.h"

namespace win_test {

inline std::wstring TestVolumeFixture() {
    std::wstring folder = platform::wtf8::ToWide(KV_TEST_VOLUME_DIR);
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    return folder;
}

// Whether the fixture mounted the volume (as root only, with FUSE).
inline bool TestVolumeMounted() {
    return GetFileAttributesW((TestVolumeFixture() + L"\\cle\\dossier").c_str()) !=
           INVALID_FILE_ATTRIBUTES;
}

// The volume's folder "dossier", which holds un.txt and deux.txt, ending with "\".
inline std::string TestVolumeFolder() {
    return platform::wtf8::FromWide(TestVolumeFixture()) + "\\cle\\dossier\\";
}

// Commands of the volume's control, one a line; the answers, one a line, "" when none came
// within ten seconds.
inline std::string TestVolumeCommand(const std::string& lines) {
    static int asked = 0;
    const std::wstring base = TestVolumeFixture() + L"\\asks\\" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++asked);
    {
        std::ofstream out(std::filesystem::path(base + L".tmp"), std::ios::binary);
        out << lines << '\n';
    }
    // Whole, or not at all, when the relay looks.
    if (!MoveFileExW((base + L".tmp").c_str(), (base + L".ask").c_str(), 0)) {
        return {};
    }
    const std::wstring answer = base + L".answer";
    for (const ULONGLONG end = GetTickCount64() + 10000;
         GetFileAttributesW(answer.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount64() < end;) {
        Sleep(5);
    }
    std::ifstream in(std::filesystem::path(answer), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    DeleteFileW(answer.c_str());
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// Whether an operation of the volume waits now, within five seconds.
inline bool TestVolumeStalls() {
    return TestVolumeCommand("wait-stalled 1 5000") == "ok";
}

// Every stall of the volume ends by itself after this long, so that a program that waits for
// one fails its test in bounded time instead of hanging the run.
inline constexpr int kTestVolumeStallLimitMs = 6000;

}  // namespace win_test
