// The help viewer's contents reader on any sitemap: the tree it gives stays within its bounds
// (the view hangs an entry that skips levels under the deepest one open).
#include <cstdint>
#include <cstdlib>

#include "platform/help/viewer/hhc_contents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::help;
    const auto entries = ParseHhcContents(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (entries.size() > kMostContentsEntries) {
        std::abort();
    }
    for (const ContentsEntry& entry : entries) {
        if (entry.depth < 0 || entry.depth >= kContentsLevels) {
            std::abort();
        }
    }
    return 0;
}
