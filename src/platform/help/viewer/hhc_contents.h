// The table of contents of a compiled help file, read from its .hhc sitemap.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <vector>

namespace platform::help {

// Levels of contents shown. An entry nested deeper is shown on the deepest level, after the
// entry it follows, so that its page stays reachable; the tree never grows deeper than this
// whatever the sitemap says.
inline constexpr int kContentsLevels = 16;
// Entries read at most; those after are left out. Real tables of contents hold hundreds.
inline constexpr std::size_t kMostContentsEntries = 100'000;

struct ContentsEntry {
    QString name;
    QString local;  // page inside the file, may carry a #fragment; empty for a heading
    int depth = 0;  // 0 for the top level, one more for each enclosing list, below kContentsLevels

    bool operator==(const ContentsEntry&) const = default;
};

// Entries in reading order, in one pass over the sitemap's bytes as stored (UTF-8 when they are
// valid UTF-8, else the Western Windows code page). Unknown tags and text are skipped,
// unbalanced lists tolerated: the sitemaps come from many compilers, and a rough contents beats
// none.
std::vector<ContentsEntry> ParseHhcContents(QByteArrayView sitemap);

}  // namespace platform::help
