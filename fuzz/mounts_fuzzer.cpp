// The mount table reader behind the drive list: any table gives absolute rows that each end
// with the separator, "/" first when it is there at all.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "platform/filelist/drive_roots.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto table =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto roots = platform::filelist::DriveRootsFromMountTable(table);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const std::string& root = roots[i];
        if (root.empty() || root.front() != '/' || root.back() != '/' || (root == "/" && i != 0)) {
            std::abort();
        }
    }
    return 0;
}
