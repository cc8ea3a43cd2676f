/*
 * Folds every name of a scanned tree into one long text, names parted by zero bytes, and answers
 * searches by scanning that text in parts on a few threads. The constructor builds the text and
 * `starts_`, the table that turns an entry into its place in the text and a place found back into
 * its entry. Both stay unchanged afterwards, so the parts of a search read them without locks.
 * Search sits on top and keeps the last text with its results, so that a narrower text is matched
 * against those alone.
 */
#include "backup/search_index.h"

#include <algorithm>
#include <functional>
#include <thread>

#include "backup/backup_paths.h"

namespace backup {
namespace {

// Entries are shared out in parts of at least this many.
constexpr std::size_t kMinPart = 16384;
// Caps only the automatic choice: a caller that gives a thread count may get more parts.
constexpr int kMostParts = 8;

// One part per full kMinPart items, at least one and at most one per thread: 40000 items on 8
// threads give 40000 / 16384 = 2 parts, 10000 give 1, which runs on the caller alone.
// hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
int PartsFor(std::size_t items, int threads) {
    const int cores =
        threads > 0 ? threads
                    : std::min(kMostParts,
                               static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    return static_cast<int>(
        std::clamp<std::size_t>(items / kMinPart, 1, static_cast<std::size_t>(cores)));
}

// Runs `work(part, from, to)` over items `first` to `last` - 1 split in `parts`, part 0 on the
// calling thread.
void RunParts(std::size_t first, std::size_t last, int parts,
              const std::function<void(int, std::size_t, std::size_t)>& work) {
    const std::size_t items = last - first;
    // Each part ends where the next begins, so no item is missed or done twice: items 1 to 10
    // (`last` 11) in 3 parts give the bounds 1, 4, 7 and 11.
    const auto bound = [&](int part) {
        return first + items * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
    };
    std::vector<std::thread> helpers;
    for (int part = 1; part < parts; ++part) {
        helpers.emplace_back(work, part, bound(part), bound(part + 1));
    }
    work(0, bound(0), bound(1));
    // The work refers to the caller's local variables, so no helper may outlive this call.
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace

std::optional<SearchIndex> SearchIndex::Build(const std::string& root, Progress& progress,
                                              int threads) {
    std::optional<platform::ScannedTree> tree =
        platform::ScanTree(root, progress.scan, platform::ScanOptions{threads});
    if (!tree) {
        return std::nullopt;
    }
    return SearchIndex(root, std::move(*tree), threads);
}

SearchIndex::SearchIndex(std::string root, platform::ScannedTree tree, int threads)
    : root_(std::move(root)), tree_(std::move(tree)), threads_(threads) {
    // Entry 0 is the root, so the names are entries 1 to `last` - 1. The tree must hold at least
    // its root, or `last` - 1 would wrap around.
    const std::size_t last = tree_.entries.size();
    const int parts = PartsFor(last - 1, threads_);
    // Each part folds its entries into a text of its own; the texts are joined in order.
    std::vector<std::string> texts(static_cast<std::size_t>(parts));
    // A part cannot know where its text will begin once joined, so it keeps lengths, which are
    // added up into positions below.
    std::vector<std::vector<std::uint32_t>> sizes(static_cast<std::size_t>(parts));
    RunParts(1, last, parts, [&](int part, std::size_t from, std::size_t to) {
        std::string& text = texts[static_cast<std::size_t>(part)];
        std::vector<std::uint32_t>& own = sizes[static_cast<std::size_t>(part)];
        text.reserve((to - from) * 24);
        own.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) {
            const std::size_t before = text.size();
            text += SearchFolded(tree_.NameOf(static_cast<std::uint32_t>(i)));
            text.push_back('\0');
            // The length counts the zero byte: "abc" gives 4.
            own.push_back(static_cast<std::uint32_t>(text.size() - before));
        }
    });
    std::size_t total = 0;
    for (const std::string& text : texts) {
        total += text.size();
    }
    folded_.reserve(total);
    starts_.reserve(last + 1);
    starts_.push_back(0);  // the root's place, never searched
    std::uint32_t position = 0;
    for (std::size_t part = 0; part < texts.size(); ++part) {
        folded_ += texts[part];
        for (const std::uint32_t size : sizes[part]) {
            starts_.push_back(position);
            position += size;
        }
    }
    // One position past the last name, so that `starts_[entry + 1]` exists for every entry. The
    // names "ab" and "c" give the positions 0, 0, 3, 5.
    starts_.push_back(position);
}

std::string_view SearchIndex::FoldedName(std::uint32_t entry) const {
    // The last - 1 leaves out the zero byte. `entry` must be 1 or more, as the root has no name in
    // the text.
    return std::string_view(folded_).substr(starts_[entry],
                                            starts_[entry + 1] - starts_[entry] - 1);
}

std::string SearchIndex::PathOf(std::uint32_t entry) const {
    return JoinPath(root_, tree_.RelativePath(entry));
}

std::vector<std::uint32_t> SearchIndex::FindAll(const SearchText& text) const {
    if (text.Empty() || Size() == 0) {
        return {};
    }
    const std::size_t last = tree_.entries.size();
    const int parts = PartsFor(last - 1, threads_);
    std::vector<std::vector<std::uint32_t>> found(static_cast<std::size_t>(parts));
    const std::string& needle = text.Needle();
    // Built once and shared by all parts. It keeps iterators into the needle, so `text` must live
    // until they are done.
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    RunParts(1, last, parts, [&](int part, std::size_t from, std::size_t to) {
        std::vector<std::uint32_t>& own = found[static_cast<std::size_t>(part)];
        // A pattern such as "*" has no run to look for, so each name is tested in turn.
        if (needle.empty()) {
            for (std::size_t entry = from; entry < to; ++entry) {
                if (text.Matches(FoldedName(static_cast<std::uint32_t>(entry)))) {
                    own.push_back(static_cast<std::uint32_t>(entry));
                }
            }
            return;
        }
        // The needle holds no zero byte, so each place it is found lies inside one name.
        const auto begin = folded_.begin() + starts_[from];
        // Parts are cut between entries, so a name is never split across two of them.
        const auto end = folded_.begin() + starts_[to];
        // The names are in order: the one holding each place found lies at or after the last.
        std::size_t entry = from;
        for (auto at = std::search(begin, end, searcher); at != end;) {
            const auto offset = static_cast<std::uint32_t>(at - folded_.begin());
            // With the positions 0, 0, 3, 5, a match at offset 3 moves `entry` from 1 to 2, as the
            // second name starts at 3, and stops there because the next position is 5.
            while (starts_[entry + 1] <= offset) {
                ++entry;
            }
            const auto found = static_cast<std::uint32_t>(entry);
            // Holding the needle is not enough for the other shapes: "*.txt" looks for ".txt",
            // which "a.txt.bak" holds without ending in it.
            if (text.NeedleSuffices() || text.Matches(FoldedName(found))) {
                own.push_back(found);
            }
            // Goes on from the next name, so an entry that holds the needle twice is listed once.
            at = std::search(folded_.begin() + starts_[entry + 1], end, searcher);
        }
    });
    std::vector<std::uint32_t> all;
    for (const auto& own : found) {
        // Joining the parts in their order keeps the tree's order.
        all.insert(all.end(), own.begin(), own.end());
    }
    return all;
}

std::vector<std::uint32_t> SearchIndex::FindAmong(
    const SearchText& text, const std::vector<std::uint32_t>& candidates) const {
    std::vector<std::uint32_t> kept;
    for (const std::uint32_t entry : candidates) {
        if (text.Matches(FoldedName(entry))) {
            kept.push_back(entry);
        }
    }
    return kept;
}

// The reference returned is to `results_`, whose content the next call replaces.
const std::vector<std::uint32_t>& Search::Find(std::string_view typed) {
    SearchText text(typed);
    // After "rap", "rapport" looks only at the last results; going back to "rap" searches all
    // names again. An empty last text covers nothing, since it found nothing. This relies on
    // `results_` being the full answer to `last_`, so the two must change together.
    if (last_ && last_->Covers(text)) {
        results_ = index_->FindAmong(text, results_);
    } else {
        results_ = index_->FindAll(text);
    }
    last_.emplace(std::move(text));
    return results_;
}

}  // namespace backup
