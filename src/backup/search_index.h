// The search of a whole backup folder as the user types: every name below it read once, kept
// in the search's folded form (search_text.h), then each text matched against all of them at
// once on a few threads, or against what the text before it found when it only narrows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backup/progress.h"
#include "backup/search_text.h"
#include "platform/tree_scan.h"

namespace backup {

class SearchIndex {
public:
    // Reads the tree below `root`. Nothing when `progress` was asked to stop.
    static std::optional<SearchIndex> Build(const std::string& root, Progress& progress,
                                            int threads = 0);
    // Over a tree already read (a compare's side).
    SearchIndex(std::string root, platform::ScannedTree tree, int threads = 0);

    const std::string& Root() const { return root_; }
    const platform::ScannedTree& Tree() const { return tree_; }
    // Entries below the root (the root itself is not searched).
    std::size_t Size() const { return tree_.entries.size() - 1; }
    std::string_view FoldedName(std::uint32_t entry) const;
    // The entry's full path, the root's included.
    std::string PathOf(std::uint32_t entry) const;

    // The entries whose names match, in the tree's order (a folder's entries after it).
    std::vector<std::uint32_t> FindAll(const SearchText& text) const;
    // The same among `candidates` (in that order).
    std::vector<std::uint32_t> FindAmong(const SearchText& text,
                                         const std::vector<std::uint32_t>& candidates) const;

private:
    std::string root_;
    platform::ScannedTree tree_;
    int threads_ = 0;
    // Every entry's folded name followed by a zero byte, from entry 1 on; starts_[i] is entry
    // i's, starts_[0] the end of the last.
    std::string folded_;
    std::vector<std::uint32_t> starts_;
};

// A search window's question and answer as the user types: each text is searched among what
// the one before it found when it narrows it (a longer text holding the last one), among all
// the names otherwise.
class Search {
public:
    explicit Search(const SearchIndex& index) : index_(&index) {}

    const std::vector<std::uint32_t>& Find(std::string_view typed);
    const std::vector<std::uint32_t>& Results() const { return results_; }

private:
    const SearchIndex* index_;
    std::optional<SearchText> last_;
    std::vector<std::uint32_t> results_;
};

}  // namespace backup
