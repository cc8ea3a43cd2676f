// The log capture on Windows: the standard error stream, where the log writes each line, goes
// to a file of the capture's own while it lives; the lines of the program's areas are read back
// from it, and everything else written there meanwhile goes on to the stream it replaced.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "support/log_capture.h"

namespace testing_support {

struct LogCapture::State {
    std::wstring file;
    int savedDescriptor = -1;
    HANDLE savedHandle = nullptr;
    int fileDescriptor = -1;
    mutable std::mutex mutex;  // guards `dropped`: Clear() forgets what was read so far
    std::size_t dropped = 0;   // lines of the areas that Clear() forgot
};

namespace {

std::wstring FreshFile() {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    GetTempFileNameW(folder, L"kvl", 0, name);
    return name;
}

// Everything written to the file so far, split into the program's lines and the others.
void ReadBack(const std::wstring& file, std::vector<std::string>* ours, std::string* others) {
    std::fflush(stderr);
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("kv.")) {
            if (ours != nullptr) {
                ours->push_back(line);
            }
        } else if (others != nullptr) {
            *others += line + '\n';
        }
    }
}

}  // namespace

LogCapture::LogCapture() : state_(std::make_unique<State>()) {
    state_->file = FreshFile();
    std::fflush(stderr);
    state_->savedDescriptor = _dup(_fileno(stderr));
    state_->savedHandle = GetStdHandle(STD_ERROR_HANDLE);
    state_->fileDescriptor =
        _wopen(state_->file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0600);
    _dup2(state_->fileDescriptor, _fileno(stderr));
    // The log asks the system for the stream's handle, which follows the runtime's descriptor
    // only when set as well.
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
}

LogCapture::~LogCapture() {
    std::string others;
    ReadBack(state_->file, nullptr, &others);
    SetStdHandle(STD_ERROR_HANDLE, state_->savedHandle);
    _dup2(state_->savedDescriptor, _fileno(stderr));
    _close(state_->savedDescriptor);
    _close(state_->fileDescriptor);
    std::fwrite(others.data(), 1, others.size(), stderr);
    DeleteFileW(state_->file.c_str());
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> lines;
    ReadBack(state_->file, &lines, nullptr);
    const std::lock_guard lock(state_->mutex);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(
                                                   std::min(state_->dropped, lines.size())));
    return lines;
}

void LogCapture::Clear() {
    std::vector<std::string> lines;
    ReadBack(state_->file, &lines, nullptr);
    const std::lock_guard lock(state_->mutex);
    state_->dropped = lines.size();
}

}  // namespace testing_support
