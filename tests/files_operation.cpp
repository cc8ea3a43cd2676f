// One file operation named on the command line, as a program of its own, for the tests that
// run it under strace and kill it at each of its steps. Exits 0 when the operation succeeded,
// 1 when it failed, 2 when it was not understood.
#include <cstring>
#include <string>

#include "platform/files.h"

namespace {

constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;

int Run(const std::string& operation, const std::string& from, const std::string& to) {
    if (operation == "copy-file") {
        return platform::CopyOneFile(from, to) ? 0 : 1;
    }
    if (operation == "copy-tree") {
        return platform::CopyTree(from, to, "*.*", kBoth) ? 0 : 1;
    }
    if (operation == "move") {
        return platform::MovePath(from, to) ? 0 : 1;
    }
    if (operation == "move-by-copy") {
        return platform::MoveTreeByCopy(from, to, "*.*", kBoth) ? 0 : 1;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    return argc == 4 ? Run(argv[1], argv[2], argv[3]) : 2;
}
