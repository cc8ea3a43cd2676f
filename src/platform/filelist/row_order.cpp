#include "platform/filelist/row_order.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "platform/filelist.h"
#include "platform/filelist/type_cache.h"
#include "platform/filelist/worker_team.h"
#include "platform/qt/text.h"

namespace platform::filelist {
namespace {

// Below this many rows per thread, starting threads costs more than it saves.
constexpr std::size_t kRowsPerPart = 2048;
constexpr std::size_t kStopCheckEvery = 1024;

std::uint8_t GroupOf(const Row& row) {
    switch (row.kind) {
        case RowKind::Parent:
            return 0;
        case RowKind::Folder:
        case RowKind::Drive:
            return 1;
        case RowKind::File:
            break;
    }
    return 2;
}

// One per thread: a collator is not to be shared between threads.
QCollator FrenchCollator() {
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

template <typename T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// What a comparison needs of a row, side by side, so that most comparisons read no row.
struct Entry {
    std::int64_t value = 0;  // the sort column's value; 0 when sorting by name
    std::uint32_t row = 0;
    std::uint8_t group = 0;
};

// Sort keys are made once per row: comparing them is a memcmp, where collating the names
// themselves would cost far more on each of the n log n comparisons.
using NameKeys = std::vector<std::optional<QCollatorSortKey>>;

class Before {
public:
    Before(const std::vector<Row>& rows, const NameKeys& keys, bool descending)
        : rows_(rows), keys_(keys), descending_(descending) {}

    bool operator()(const Entry& a, const Entry& b) const {
        if (a.group != b.group) {
            return a.group < b.group;
        }
        int result = Compare(a.value, b.value);
        if (result == 0) {
            result = keys_[a.row]->compare(*keys_[b.row]);
        }
        // Names that look alike once shown still differ in their bytes.
        if (result == 0) {
            result = rows_[a.row].name.compare(rows_[b.row].name);
        }
        return descending_ ? result > 0 : result < 0;
    }

private:
    const std::vector<Row>& rows_;
    const NameKeys& keys_;
    bool descending_;
};

// Type names are few: they are collated once, and rows then compare by the rank of theirs.
// Types past the cache's capacity are named row by row.
class TypeRanks {
public:
    explicit TypeRanks(const std::vector<Row>& rows) {
        TypeCache& types = TypeCache::Shared();
        std::vector<char> seen;
        std::unordered_map<std::uint32_t, QString> commentOfRow;
        for (std::uint32_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            if (row.type == TypeCache::kUncached) {
                commentOfRow.emplace(i, types.Comment(row.type, detail::ToQt(row.name)));
                continue;
            }
            if (row.type >= seen.size()) {
                seen.resize(row.type + 1, 0);
            }
            seen[row.type] = 1;
        }
        std::vector<QString> commentOfType(seen.size());
        QStringList distinct;
        for (std::uint32_t type = 0; type < seen.size(); ++type) {
            if (seen[type] != 0) {
                commentOfType[type] = types.Comment(type);
                distinct.append(commentOfType[type]);
            }
        }
        for (const auto& [row, comment] : commentOfRow) {
            distinct.append(comment);
        }
        const QCollator collator = FrenchCollator();
        const auto less = [&](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        };
        std::sort(distinct.begin(), distinct.end(), less);
        const auto rankOf = [&](const QString& comment) {
            return static_cast<int>(
                std::lower_bound(distinct.begin(), distinct.end(), comment, less) -
                distinct.begin());
        };
        byType_.assign(seen.size(), 0);
        for (std::uint32_t type = 0; type < seen.size(); ++type) {
            if (seen[type] != 0) {
                byType_[type] = rankOf(commentOfType[type]);
            }
        }
        for (const auto& [row, comment] : commentOfRow) {
            byRow_.emplace(row, rankOf(comment));
        }
    }

    int Of(const Row& row, std::uint32_t index) const {
        if (row.type != TypeCache::kUncached) {
            return row.type < byType_.size() ? byType_[row.type] : 0;
        }
        const auto found = byRow_.find(index);
        return found == byRow_.end() ? 0 : found->second;
    }

private:
    std::vector<int> byType_;
    std::unordered_map<std::uint32_t, int> byRow_;
};

std::int64_t ColumnValue(const Row& row, std::uint32_t index, int column,
                         const std::optional<TypeRanks>& ranks) {
    switch (column) {
        case kColumnSize:
            return row.size;
        case kColumnType:
            return ranks->Of(row, index);
        case kColumnModified:
            return row.modified;
        default:
            return 0;
    }
}

// Where the first `k` elements of the merge of sorted runs a and b end in a: the rest of the
// first k come from b. Lets several threads merge one pair of runs, each its own stretch.
template <typename Less>
std::size_t SplitOfMerge(const Entry* a, std::size_t na, const Entry* b, std::size_t nb,
                         std::size_t k, const Less& less) {
    std::size_t low = k > nb ? k - nb : 0;
    std::size_t high = std::min(k, na);
    while (low < high) {
        const std::size_t i = low + (high - low) / 2;
        const std::size_t j = k - i;
        if (j > 0 && less(a[i], b[j - 1])) {
            low = i + 1;
        } else {
            high = i;
        }
    }
    return low;
}

// One stretch of output of one merge: the merge of runs [from, middle) and [middle, to) of
// `in`, positions [outFrom, outTo) of it counted from `from`.
struct MergeTask {
    std::size_t from, middle, to, outFrom, outTo;
};

// Merges adjacent sorted runs pairwise until one is left, each round on every thread.
template <typename Less>
void MergeRuns(std::vector<Entry>& entries, std::vector<std::size_t> bounds, int parts,
               const Less& less) {
    std::vector<Entry> other(entries.size());
    const std::size_t total = entries.size();
    while (bounds.size() > 2) {
        std::vector<MergeTask> tasks;
        std::vector<std::size_t> next{0};
        for (std::size_t r = 0; r + 1 < bounds.size(); r += 2) {
            const std::size_t from = bounds[r];
            const std::size_t middle = bounds[r + 1];
            const std::size_t to = r + 2 < bounds.size() ? bounds[r + 2] : middle;
            const std::size_t length = to - from;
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
                const Entry* a = entries.data() + task.from;
                const Entry* b = entries.data() + task.middle;
                const std::size_t na = task.middle - task.from;
                const std::size_t nb = task.to - task.middle;
                const std::size_t i0 = SplitOfMerge(a, na, b, nb, task.outFrom, less);
                const std::size_t i1 = SplitOfMerge(a, na, b, nb, task.outTo, less);
                std::merge(a + i0, a + i1, b + (task.outFrom - i0), b + (task.outTo - i1),
                           other.data() + task.from + task.outFrom, less);
            }
        });
        entries.swap(other);
        bounds = std::move(next);
    }
}

}  // namespace

std::vector<std::uint32_t> SortedIndices(const std::vector<Row>& rows, SortOrder order,
                                         const std::atomic<bool>& stop) {
    const std::size_t count = rows.size();
    std::optional<TypeRanks> ranks;
    if (order.column == kColumnType) {
        ranks.emplace(rows);
    }
    NameKeys keys(count);
    std::vector<Entry> entries(count);
    const Before before(rows, keys, order.descending);
    const int parts = PartsFor(count, kRowsPerPart);
    std::vector<std::size_t> bounds;
    for (int part = 0; part <= parts; ++part) {
        bounds.push_back(part == parts ? count : SliceOf(count, parts, part).from);
    }
    RunParts(parts, [&](int part) {
        const QCollator collator = FrenchCollator();
        const Slice slice = SliceOf(count, parts, part);
        for (std::size_t i = slice.from; i < slice.to; ++i) {
            if ((i - slice.from) % kStopCheckEvery == 0 && stop.load(std::memory_order_relaxed)) {
                return;
            }
            const Row& row = rows[i];
            const auto index = static_cast<std::uint32_t>(i);
            keys[i].emplace(collator.sortKey(detail::ToQt(row.name)));
            entries[i] = {ColumnValue(row, index, order.column, ranks), index, GroupOf(row)};
        }
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(slice.from),
                  entries.begin() + static_cast<std::ptrdiff_t>(slice.to), before);
    });
    if (stop.load()) {
        return {};
    }
    MergeRuns(entries, std::move(bounds), parts, before);
    std::vector<std::uint32_t> indices(count);
    std::transform(entries.begin(), entries.end(), indices.begin(),
                   [](const Entry& entry) { return entry.row; });
    return indices;
}

std::vector<Row> Reordered(std::vector<Row>& rows, const std::vector<std::uint32_t>& indices) {
    std::vector<Row> sorted(indices.size());
    const int parts = PartsFor(indices.size(), kRowsPerPart);
    RunParts(parts, [&](int part) {
        const Slice slice = SliceOf(indices.size(), parts, part);
        for (std::size_t i = slice.from; i < slice.to; ++i) {
            sorted[i] = std::move(rows[indices[i]]);
        }
    });
    return sorted;
}

bool SortRows(std::vector<Row>& rows, SortOrder order, const std::atomic<bool>& stop) {
    if (rows.size() < 2) {
        return true;
    }
    const std::vector<std::uint32_t> indices = SortedIndices(rows, order, stop);
    if (indices.empty()) {
        return false;
    }
    rows = Reordered(rows, indices);
    return true;
}

}  // namespace platform::filelist
