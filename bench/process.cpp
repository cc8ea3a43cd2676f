/*
 * Runs a child process with an adjusted environment and returns its exit status, with one
 * implementation for Windows and one for POSIX systems. RunProcess merges the caller's settings
 * into the current environment, points the child's output at a pipe or the null device, reads the
 * pipe to its end and only then waits. On Windows the words must also be joined into one quoted
 * command line.
 */
#include "bench/process.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;
#endif

#include <cstdlib>
#include <filesystem>

namespace bench {
namespace {

// Keeps the '=' in the compared name, so PATH=/x replaces PATH=/bin but leaves PATHEXT alone.
bool Overrides(const std::string& entry, const std::vector<std::string>& extra) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const std::string& setting : extra) {
        if (setting.compare(0, name.size(), name) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
#ifdef _WIN32
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, entry, -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, entry, -1, text.data(), size, nullptr, nullptr);
        if (!Overrides(text, extra)) {
            environment.push_back(text);
        }
    }
    FreeEnvironmentStringsW(block);
#else
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!Overrides(*entry, extra)) {
            environment.emplace_back(*entry);
        }
    }
#endif
    for (const std::string& setting : extra) {
        // A setting that ends in '=' is not added; as Overrides has already dropped the inherited
        // entry, NAME is gone from the child. No setting may be empty, since back() reads its last
        // character.
        if (setting.back() != '=') {
            environment.push_back(setting);
        }
    }
    return environment;
}

#ifdef _WIN32
std::wstring Wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
    return wide;
}

// The quoting CommandLineToArgvW undoes.
void AppendQuoted(std::wstring& line, const std::wstring& word) {
    // An empty word must be quoted or it would vanish from the line. Backslashes alone need no
    // quotes, as they are special only before a quote mark.
    if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) {
        line += word;
        return;
    }
    line += L'"';
    std::size_t slashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // Before a quote mark, n backslashes become 2n + 1: a\"b turns into a\\\"b. Before other
        // characters they stay as they are.
        line.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        line += c;
    }
    line.append(slashes * 2, L'\\');
    line += L'"';
}
#endif

}  // namespace

std::string TrashFolder() {
#ifdef _WIN32
    const char* files = std::getenv("KV_TEST_TRASH_FILES");
    if (files == nullptr) {
        return {};
    }
    std::filesystem::path path(files);
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    return path.parent_path().string();
#else
    const char* data = std::getenv("XDG_DATA_HOME");
    return data != nullptr ? std::string(data) + "/Trash" : std::string();
#endif
}

#ifdef _WIN32
int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
               std::string* output) {
    std::wstring line;
    for (const std::string& word : argv) {
        if (!line.empty()) {
            line += L' ';
        }
        AppendQuoted(line, Wide(word));
    }
    std::wstring block;
    for (const std::string& entry : Environment(extra)) {
        block += Wide(entry);
        block += L'\0';
    }
    // A second zero after the last entry ends the block.
    block += L'\0';
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
    if (output != nullptr && CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nul;
    start.hStdOutput = writeEnd != nullptr ? writeEnd : nul;
    start.hStdError = nul;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                       block.data(), nullptr, &start, &process);
    // This process must let go of its own write end, or ReadFile would never see the end of the
    // output.
    if (writeEnd != nullptr) {
        CloseHandle(writeEnd);
    }
    // Read before waiting: a child that fills the pipe blocks until someone reads, and waiting
    // first would hang both.
    if (readEnd != nullptr) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            output->append(buffer, got);
        }
        CloseHandle(readEnd);
    }
    DWORD status = static_cast<DWORD>(-1);
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(nul);
    return started ? static_cast<int>(status) : -1;
}

std::string SelfPath() {
    wchar_t path[MAX_PATH];
    const DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(size), text.data(), bytes, nullptr,
                        nullptr);
    return text;
}

void FlushEverything() {}
#else
int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
               std::string* output) {
    int pipe_[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr && pipe(pipe_) == 0) {
        // The child carries these out in the order added: the write end has to become descriptor 1
        // before the originals are closed.
        posix_spawn_file_actions_adddup2(&actions, pipe_[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_[0]);
        posix_spawn_file_actions_addclose(&actions, pipe_[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& word : argv) {
        args.push_back(const_cast<char*>(word.c_str()));
    }
    args.push_back(nullptr);
    // Kept in a named variable because env only points into its strings, which must last until the
    // spawn.
    const std::vector<std::string> environment = Environment(extra);
    std::vector<char*> env;
    for (const std::string& entry : environment) {
        env.push_back(const_cast<char*>(entry.c_str()));
    }
    env.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (pipe_[1] >= 0) {
        // Closed before reading so that the end can come. If the spawn failed there is no other
        // writer, and the loop ends at once.
        close(pipe_[1]);
        char buffer[4096];
        ssize_t got;
        while ((got = read(pipe_[0], buffer, sizeof buffer)) > 0) {
            output->append(buffer, static_cast<std::size_t>(got));
        }
        close(pipe_[0]);
    }
    int status = -1;
    if (spawned == 0) {
        waitpid(child, &status, 0);
    }
    // A child that exits with 3 gives 3; one killed by a signal gives -1, the same as one that did
    // not start.
    return spawned == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SelfPath() {
    // Works for RunProcess because the child opens this path while it is still running this
    // program. Another tool given the path would find itself instead.
    return "/proc/self/exe";
}

void FlushEverything() {
    sync();
}
#endif

}  // namespace bench
