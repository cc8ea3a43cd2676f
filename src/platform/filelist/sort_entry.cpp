/*
 * Ranks type names, builds one entry per row, orders entries and merges sorted runs of them in
 * parallel. For the type column the calls have an order: rows go through TypeRanks::Note, Rank
 * turns the names into numbers, and only then does EntryOf get a useful value from Of. Before
 * compares the entries' own fields first and the names last. MergeSortedRuns cuts and merges with
 * the same Before, so the runs must already be sorted by it.
 */
#include "platform/filelist/sort_entry.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cstring>

#include "platform/filelist.h"
#include "platform/filelist/name_keys.h"
#include "platform/filelist/type_cache.h"
#include "platform/filelist/worker_team.h"
#include "platform/qt/text.h"

namespace platform::filelist {
namespace {

template <typename T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Where the first `k` entries of the merge of sorted runs a and b end in a: the rest of the
// first k come from b. Lets several threads merge one pair of runs, each its own stretch.
std::size_t SplitOfMerge(const SortEntry* a, std::size_t na, const SortEntry* b, std::size_t nb,
                         std::size_t k, const Before& before) {
    // At least k - nb entries must come from a, as b holds only nb. These bounds also keep j
    // between 1 and nb in the loop, so b[j - 1] exists.
    std::size_t low = k > nb ? k - nb : 0;
    std::size_t high = std::min(k, na);
    while (low < high) {
        const std::size_t i = low + (high - low) / 2;
        const std::size_t j = k - i;
        // With a = {1, 4}, b = {2, 3} and k = 2, a[1] is not before b[0], so high becomes 1; then
        // a[0] is before b[1], so low becomes 1: one entry from each run.
        if (j > 0 && before(a[i], b[j - 1])) {
            low = i + 1;
        } else {
            high = i;
        }
    }
    return low;
}

// One stretch of output of one merge: the merge of runs [from, middle) and [middle, to),
// positions [outFrom, outTo) of it counted from `from`.
struct MergeTask {
    std::size_t from, middle, to, outFrom, outTo;
};

}  // namespace

QCollator FrenchCollator() {
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void TypeRanks::Note(const Row& row, std::string_view name) {
    // The row's address is the key here and the name is only a view: the row must not move before
    // the last Of, nor the name's bytes before Rank.
    if (row.type == TypeCache::kUncached) {
        ofRow_.emplace(&row, 0);
        nameOfRow_.emplace(&row, name);
        return;
    }
    if (row.type >= seen_.size()) {
        seen_.resize(row.type + 1, 0);
    }
    seen_[row.type] = 1;
}

void TypeRanks::Rank() {
    TypeCache& types = TypeCache::Shared();
    std::vector<QString> commentOfType(seen_.size());
    QStringList distinct;
    for (std::uint32_t type = 0; type < seen_.size(); ++type) {
        if (seen_[type] != 0) {
            commentOfType[type] = types.Comment(type);
            distinct.append(commentOfType[type]);
        }
    }
    std::unordered_map<const Row*, QString> commentOfRow;
    for (const auto& [row, rank] : ofRow_) {
        commentOfRow.emplace(row,
                             types.Comment(row->type, detail::ToQt(std::string(nameOfRow_[row]))));
        distinct.append(commentOfRow[row]);
    }
    const QCollator collator = FrenchCollator();
    const auto less = [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    };
    // Equal names need not be removed, as lower_bound gives them all the first one's position.
    // Sorted names A, B, B, C get ranks 0, 1, 1, 3; the gap does not matter, and rows of equal
    // rank go on to compare by name.
    std::sort(distinct.begin(), distinct.end(), less);
    const auto rankOf = [&](const QString& comment) {
        return static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), comment, less) -
                                distinct.begin());
    };
    ofType_.assign(seen_.size(), 0);
    for (std::uint32_t type = 0; type < seen_.size(); ++type) {
        if (seen_[type] != 0) {
            ofType_[type] = rankOf(commentOfType[type]);
        }
    }
    for (auto& [row, rank] : ofRow_) {
        rank = rankOf(commentOfRow[row]);
    }
}

int TypeRanks::Of(const Row& row) const {
    if (row.type != TypeCache::kUncached) {
        return row.type < ofType_.size() ? ofType_[row.type] : 0;
    }
    const auto found = ofRow_.find(&row);
    return found == ofRow_.end() ? 0 : found->second;
}

SortEntry EntryOf(const Row& row, const char* key, const void* item, int column,
                  const TypeRanks* ranks) {
    SortEntry entry;
    entry.key = key;
    entry.prefix = KeyPrefix(key);
    entry.item = item;
    entry.group = GroupOf(row);
    switch (column) {
        case kColumnSize:
            entry.value = row.size;
            break;
        case kColumnType:
            entry.value = ranks != nullptr ? ranks->Of(row) : 0;
            break;
        case kColumnModified:
            entry.value = row.modified;
            break;
        default:
            break;
    }
    return entry;
}

bool Before::operator()(const SortEntry& a, const SortEntry& b) const {
    if (a.group != b.group) {
        return a.group < b.group;
    }
    int result = Compare(a.value, b.value);
    // Sort keys compare as bytes, where collating the names themselves would cost far more on
    // each of the n log n comparisons; their first bytes, kept in the entry, most often do.
    if (result == 0) {
        result = Compare(a.prefix, b.prefix);
    }
    if (result == 0) {
        result = std::strcmp(a.key, b.key);
    }
    // Names that look alike once shown still differ in their bytes.
    if (result == 0) {
        result = nameOf_(a.item).compare(nameOf_(b.item));
    }
    // Testing for > rather than negating < keeps an entry from coming before its equal, which
    // std::sort and std::merge require.
    return descending_ ? result > 0 : result < 0;
}

void MergeSortedRuns(std::vector<SortEntry>& entries, std::vector<std::size_t> bounds, int parts,
                     const Before& before) {
    std::vector<SortEntry> other(entries.size());
    const std::size_t total = std::max<std::size_t>(1, entries.size());
    // Bounds {0, 10, 20, 30} become {0, 20, 30}, then {0, 30}: one run is left and the loop ends.
    while (bounds.size() > 2) {
        std::vector<MergeTask> tasks;
        std::vector<std::size_t> next{0};
        for (std::size_t r = 0; r + 1 < bounds.size(); r += 2) {
            const std::size_t from = bounds[r];
            const std::size_t middle = bounds[r + 1];
            // An odd last run is merged with an empty one: it has to reach the other buffer too,
            // since the two are swapped after the round.
            const std::size_t to = r + 2 < bounds.size() ? bounds[r + 2] : middle;
            const std::size_t length = to - from;
            // Stretches follow the pair's share of all entries: with 1000 entries and 4 parts, a
            // pair of 500 gets two, [0, 250) and [250, 500). A short pair still gets one.
            const std::size_t stretches =
                std::max<std::size_t>(1, length * static_cast<std::size_t>(parts) / total);
            for (std::size_t s = 0; s < stretches; ++s) {
                tasks.push_back(
                    {from, middle, to, length * s / stretches, length * (s + 1) / stretches});
            }
            next.push_back(to);
        }
        RunParts(parts, [&](int part) {
            for (std::size_t t = static_cast<std::size_t>(part); t < tasks.size();
                 t += static_cast<std::size_t>(parts)) {
                const MergeTask& task = tasks[t];
                const SortEntry* a = entries.data() + task.from;
                const SortEntry* b = entries.data() + task.middle;
                const std::size_t na = task.middle - task.from;
                const std::size_t nb = task.to - task.middle;
                // Neighbouring stretches compute the same split at their common edge, so each
                // entry is written once and no two threads write to the same place.
                const std::size_t i0 = SplitOfMerge(a, na, b, nb, task.outFrom, before);
                const std::size_t i1 = SplitOfMerge(a, na, b, nb, task.outTo, before);
                std::merge(a + i0, a + i1, b + (task.outFrom - i0), b + (task.outTo - i1),
                           other.data() + task.from + task.outFrom, before);
            }
        });
        entries.swap(other);
        bounds = std::move(next);
    }
}

}  // namespace platform::filelist
