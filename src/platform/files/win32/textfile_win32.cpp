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
    win32::UniqueHandle handle;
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

int OpenTextFileExclusiveError(const std::string& path, int& id) {
    id = 0;
    const std::wstring wide = win32::ExtendedPath(path);
    if (wide.empty()) {
        return path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME;
    }
    // No sharing: the open fails while another program holds the file open, in any mode. A
    // folder cannot be opened this way.
    win32::UniqueHandle handle(CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) {
        return static_cast<int>(GetLastError());
    }
    // A device (a console, a pipe) is no profile file, and reading it could wait forever.
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK) {
        return ERROR_NOT_SUPPORTED;
    }
    OpenTextFile file;
    file.handle = std::move(handle);
    id = Files().Add(std::move(file));
    return 0;
}

int OpenTextFileExclusive(const std::string& path) {
    int id = 0;
    OpenTextFileExclusiveError(path, id);
    return id;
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
