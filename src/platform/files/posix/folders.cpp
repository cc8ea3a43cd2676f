// The working directory and the user's well-known folders, as the file system's bytes.
#include <errno.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files/known_folder_overrides.h"

namespace platform {
namespace {

std::string WithSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Read afresh on every call, as the environment may change between them (tests do).
std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
            home = user->pw_dir;
        }
    }
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    return home;
}

std::string ConfigFolder() {
    const std::string configured = Environment("XDG_CONFIG_HOME");
    return !configured.empty() && configured.front() == '/' ? configured
                                                            : HomeFolder() + "/.config";
}

// A value of user-dirs.dirs: quoted, with backslash escapes, or as it stands.
std::string UnquotedValue(const std::string& text) {
    if (text.empty() || text.front() != '"') {
        return text;
    }
    std::string value;
    for (std::size_t i = 1; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
        }
        value += text[i];
    }
    return value;
}

// The folder that the freedesktop.org user-dirs.dirs file gives for `key` ("DOCUMENTS"):
// a line XDG_DOCUMENTS_DIR="$HOME/Mes documents", its value taken byte for byte.
std::string UserDirsEntry(const std::string& key) {
    std::ifstream file(ConfigFolder() + "/user-dirs.dirs", std::ios::binary);
    const std::string prefix = "XDG_" + key + "_DIR=";
    std::string line;
    while (std::getline(file, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        std::string value = UnquotedValue(line.substr(prefix.size()));
        if (value.compare(0, 5, "$HOME") == 0) {
            value = HomeFolder() + value.substr(5);
        }
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return {};
}

std::string UserFolder(const std::string& key, const char* fallbackName) {
    const std::string configured = UserDirsEntry(key);
    return WithSeparator(configured.empty() ? HomeFolder() + "/" + fallbackName : configured);
}

std::string SystemKnownFolder(KnownFolder folder) {
    switch (folder) {
        case KnownFolder::Documents:
            return UserFolder("DOCUMENTS", "Documents");
        case KnownFolder::Pictures:
            return UserFolder("PICTURES", "Pictures");
        case KnownFolder::Videos:
            return UserFolder("VIDEOS", "Videos");
        case KnownFolder::Music:
            return UserFolder("MUSIC", "Music");
        case KnownFolder::ProgramFiles:
            // Installed programs live under /usr here.
            return "/usr/";
    }
    return {};
}

}  // namespace

std::string WorkingDirectory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return WithSeparator(buffer.data());
}

std::string PathSeparator() {
    return "/";
}

std::string KnownFolderPath(KnownFolder folder) {
    if (const auto overridden = KnownFolderOverride(folder)) {
        return *overridden;
    }
    return SystemKnownFolder(folder);
}

}  // namespace platform
