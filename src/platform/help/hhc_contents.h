// The table of contents of a compiled help file, read from its .hhc sitemap.
#pragma once

#include <QString>
#include <vector>

namespace platform::help {

struct ContentsEntry {
    QString name;
    QString local;  // page inside the file, may carry a #fragment; empty for a heading
    int depth = 0;  // 0 for the top level, one more for each enclosing list

    bool operator==(const ContentsEntry&) const = default;
};

// Entries in reading order. Unknown tags and text are skipped, unbalanced lists tolerated:
// the sitemaps come from many compilers, and a rough contents beats none.
std::vector<ContentsEntry> ParseHhcContents(const QString& sitemap);

}  // namespace platform::help
