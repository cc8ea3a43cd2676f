// Profile-style text files on Windows: opened without sharing, read line by line as UTF-8.
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/files/handle_table.h"
#include "platform/files/utf8_lines.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {
namespace {

struct OpenTextFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string pending;
};

HandleTable<OpenTextFile>& Files() {
    static HandleTable<OpenTextFile> files;
    return files;
}

bool FillPending(OpenTextFile& file) {
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(file.handle, buffer, sizeof buffer, &got, nullptr) || got == 0) {
        return false;
    }
    file.pending.append(buffer, got);
    return true;
}

}  // namespace

int OpenTextFileExclusive(const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    // No sharing: the open fails while another program holds the file open, in any mode.
    HANDLE handle = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return 0;
    }
    OpenTextFile file;
    file.handle = handle;
    return Files().Add(std::move(file));
}

std::string ReadTextLine(int id) {
    OpenTextFile* file = Files().Find(id);
    if (file == nullptr) {
        return {};
    }
    return TakeLine(file->pending, [file](std::string&) { return FillPending(*file); });
}

void CloseTextFile(int id) {
    OpenTextFile* file = Files().Find(id);
    if (file == nullptr) {
        return;
    }
    CloseHandle(file->handle);
    Files().Remove(id);
}

}  // namespace platform
