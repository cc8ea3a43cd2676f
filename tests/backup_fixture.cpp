/*
 * Stamps files with exact modification times through each system's own call, finds one name's node
 * in a finished compare, and turns a compare into text lines. Outside Windows, lines to hold
 * against those come from a Python script: ScriptCommand builds the shell command, OutputLines
 * runs it and splits what it prints, and IndependentWalkLines gathers the result. Both answers are
 * sets, so the order in which each walk met its entries does not matter. NodeAt takes "/" paths
 * and passes the folder part through Native before looking it up.
 */
#include "backup_fixture.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>

#include "platform/files/wtf8.h"
#else
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace backup_test {

void SetModified(const std::string& path, std::int64_t time) {
#ifdef _WIN32
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder as well as a file, and
    // FILE_WRITE_ATTRIBUTES is all the access SetFileTime needs.
    const HANDLE file = CreateFileW(platform::wtf8::ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // FILETIME counts 100-nanosecond ticks from 1601, so the distance from 1601 to 1970 is added:
    // kBaseTime becomes 17053128000000000 + 116444736000000000 = 133497864000000000.
    const auto ticks = static_cast<ULONGLONG>(time / 100 + 116444736000000000LL);
    FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
#else
    // utimensat takes the access time first and the modification time second; both get the same
    // moment.
    const struct timespec times[2] = {{time / kSecond, time % kSecond},
                                      {time / kSecond, time % kSecond}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
#endif
}

std::string MakeFile(testing_support::TempTree& tree, const std::string& relative,
                     const std::string& content, std::int64_t time) {
    const std::string path = tree.CreateFile(relative, content);
    SetModified(path, time);
    return path;
}

std::string Native(std::string relative) {
#ifdef _WIN32
    std::replace(relative.begin(), relative.end(), '/', '\\');
#endif
    return relative;
}

const backup::CompareNode* NodeAt(const backup::Comparison& comparison, backup::Side side,
                                  const std::string& relative) {
    // "docs/sub/a.txt" splits into "docs/sub" and "a.txt"; a path without "/" is looked up in the
    // root, whose path is "".
    const std::size_t slash = relative.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : relative.substr(0, slash);
    const std::string name = relative.substr(slash == std::string::npos ? 0 : slash + 1);
    const backup::CompareNode* parent = comparison.FolderAt(side, Native(folder));
    if (parent == nullptr) {
        return nullptr;
    }
    // A folder's children lie side by side from firstChild on. A node without an entry on this
    // side is passed over before its name here is asked for.
    for (std::uint32_t i = 0; i < parent->children; ++i) {
        const backup::CompareNode& node = comparison.Nodes()[parent->firstChild + i];
        if (node.EntryOn(side) != backup::kNoEntry && comparison.NameOn(side, node) == name) {
            return &node;
        }
    }
    return nullptr;
}

std::set<std::string> WalkLinesOf(const backup::Comparison& comparison) {
    using backup::Side;
    std::set<std::string> lines;
    const auto& nodes = comparison.Nodes();
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const backup::CompareNode& node = nodes[index];
        for (const Side side : {Side::Left, Side::Right}) {
            const std::uint32_t entry = node.EntryOn(side);
            if (entry == backup::kNoEntry) {
                continue;
            }
            const Side otherSide = side == Side::Left ? Side::Right : Side::Left;
            const std::string letter = side == Side::Left ? "L " : "R ";
            const std::string path = comparison.RelativePath(side, node);
            const auto isFolder = [&](Side on, std::uint32_t at) {
                return at != backup::kNoEntry &&
                       comparison.Tree(on).entries[at].kind == platform::ScanKind::Folder;
            };
            const bool folder = isFolder(side, entry);
            if (folder) {
                lines.insert(letter + "dossier " + std::to_string(node.differingBelow) + " " +
                             path);
            }
            // The root has no state line, nor has a folder that faces a folder: their count line
            // says it all. A folder facing a file or nothing gets both lines.
            if (index != 0 && !(folder && isFolder(otherSide, node.EntryOn(otherSide)))) {
                lines.insert(letter + std::string(backup::StateText(node.StateOn(side))) + " " +
                             path);
            }
        }
    }
    return lines;
}

#ifndef _WIN32
std::set<std::string> IndependentWalkLines(const std::string& left, const std::string& right) {
    const std::vector<std::string> lines =
        OutputLines(ScriptCommand("backup_walk.py", {left, right}));
    return std::set<std::string>(lines.begin(), lines.end());
}

std::vector<std::string> OutputLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return lines;
    }
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, pipe)) > 0) {
        // The length includes the line feed, so "abc\n" is read as 4 and kept as 3 characters.
        lines.emplace_back(line, static_cast<std::size_t>(length) - 1);
    }
    // getline allocates this one buffer and grows it as needed for later lines, so it is freed
    // once, after the loop.
    std::free(line);
    pclose(pipe);
    return lines;
}

std::string ScriptCommand(const std::string& script, const std::vector<std::string>& arguments) {
    const char* source = std::getenv("KV_SOURCE_DIR");
    std::string command =
        "python3 '" + std::string(source ? source : ".") + "/tests/" + script + "'";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    return command;
}
#endif

}  // namespace backup_test
