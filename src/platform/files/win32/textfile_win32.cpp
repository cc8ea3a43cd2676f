// Profile-style text files on Windows: opened without sharing, read line by line as UTF-8.
#include <windows.h>

#include <QByteArray>
#include <map>

#include "platform/files.h"
#include "platform/files/utf8_lines.h"

namespace platform {
namespace {

struct OpenTextFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    QByteArray pending;
};

std::map<int, OpenTextFile>& Files() {
    static std::map<int, OpenTextFile> files;
    return files;
}

int gNextHandle = 1;

bool FillPending(OpenTextFile& file) {
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(file.handle, buffer, sizeof buffer, &got, nullptr) || got == 0) {
        return false;
    }
    file.pending.append(buffer, static_cast<qsizetype>(got));
    return true;
}

}  // namespace

int OpenTextFileExclusive(const QString& path) {
    if (path.isEmpty()) {
        return 0;
    }
    // No sharing: the open fails while another program holds the file open, in any mode.
    HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return 0;
    }
    const int id = gNextHandle++;
    Files()[id].handle = handle;
    return id;
}

QString ReadTextLine(int id) {
    auto it = Files().find(id);
    if (it == Files().end()) {
        return {};
    }
    OpenTextFile& file = it->second;
    return TakeLine(file.pending, [&file](QByteArray&) { return FillPending(file); });
}

void CloseTextFile(int id) {
    auto it = Files().find(id);
    if (it == Files().end()) {
        return;
    }
    CloseHandle(it->second.handle);
    Files().erase(it);
}

}  // namespace platform
