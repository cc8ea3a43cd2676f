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
    bool endOfFile = false;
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
        file.endOfFile = true;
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
    qsizetype end = -1;
    for (;;) {
        end = FindLineEnd(file.pending);
        const bool crMayContinue = end >= 0 && file.pending.at(end) == '\r' &&
                                   end + 1 == file.pending.size() && !file.endOfFile;
        if ((end >= 0 && !crMayContinue) || !FillPending(file)) {
            break;
        }
    }
    if (end < 0) {
        const QString last = DecodeUtf8Line(file.pending);
        file.pending.clear();
        return last;
    }
    const QString line = DecodeUtf8Line(file.pending.left(end));
    qsizetype next = end + 1;
    if (file.pending.at(end) == '\r' && next < file.pending.size() &&
        file.pending.at(next) == '\n') {
        ++next;
    }
    file.pending.remove(0, next);
    return line;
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
