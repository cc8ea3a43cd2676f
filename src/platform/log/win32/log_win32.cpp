// The log on Windows: each line to the debugger's output (DebugView, a debugger) and to the
// standard error stream, which a console or a redirection may catch.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/files/wtf8.h"
#include "platform/log/log_line.h"

namespace platform {
namespace {

// The system's message without its line end; "" when it has none for the code.
std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text != nullptr ? text : L"", length);
    LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.pop_back();
    }
    return wtf8::FromWide(message);
}

// A console takes UTF-16 as it is; a file or a pipe gets the line's UTF-8 bytes.
void WriteToStandardError(const std::string& text) {
    const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (stream != nullptr && stream != INVALID_HANDLE_VALUE && GetConsoleMode(stream, &mode)) {
        const std::wstring wide = wtf8::ToWide(text);
        DWORD written = 0;
        WriteConsoleW(stream, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::string ErrorText(int error) {
    const DWORD code = static_cast<DWORD>(error);
    std::string text = SystemMessage(code);
    if (text.empty()) {
        text = "Unknown error";
    }
    return text + " (error " + std::to_string(code) + ')';
}

namespace log {

void WriteLine(LogArea area, const std::string& line) {
    const std::string text = std::string(LogAreaName(area)) + ": " + line + '\n';
    OutputDebugStringW(wtf8::ToWide(text).c_str());
    WriteToStandardError(text);
}

}  // namespace log
}  // namespace platform
