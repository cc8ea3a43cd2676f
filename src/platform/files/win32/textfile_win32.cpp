// Profile-style text files on Windows: opened without sharing, read line by line as UTF-8.
#include <windows.h>

#include "platform/files.h"
#include "platform/files/handle_table.h"
#include "platform/files/utf8_lines.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {
namespace {

struct OpenTextFile {
    win32::Handle handle;
    std::string pending;  // bytes read but not yet returned
};

HandleTable<OpenTextFile>& Files() {
    static HandleTable<OpenTextFile> files;
    return files;
}

bool FillPending(OpenTextFile& file) {
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(file.handle.Get(), buffer, sizeof buffer, &got, nullptr) || got == 0) {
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
    // No sharing: the open fails while another program holds the file open, in any mode. A
    // folder cannot be opened this way.
    win32::Handle handle(CreateFileW(win32::ExtendedPath(path).c_str(), GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid() || GetFileType(handle.Get()) != FILE_TYPE_DISK) {
        return 0;
    }
    OpenTextFile file;
    file.handle = std::move(handle);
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
    Files().Remove(id);
}

}  // namespace platform
