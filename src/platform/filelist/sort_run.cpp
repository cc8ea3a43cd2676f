#include "platform/filelist/sort_run.h"

#include <algorithm>

#include "platform/filelist.h"
#include "platform/filelist/worker_team.h"
#include "platform/qt/text.h"

namespace platform::filelist {
namespace {

constexpr std::size_t kRowsPerPart = 2048;

}  // namespace

SortRun::SortRun(SortOrder order)
    : column_(order.column), before_(order.descending), collator_(FrenchCollator()) {}

void SortRun::Add(Row row) {
    rows_.push_back(std::move(row));
    keys_.push_back(collator_.sortKey(detail::ToQt(rows_.back().name)));
    entries_.push_back(EntryOf(rows_.back(), keys_.back(), column_, nullptr));
}

void SortRun::EndBatch() {
    if (column_ == kColumnType || batchStart_ == entries_.size()) {
        return;
    }
    std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(batchStart_), entries_.end(), before_);
    stretches_.push_back(batchStart_);
    batchStart_ = entries_.size();
    // As a binary counter carries: every row takes part in about log n merges in all.
    while (stretches_.size() >= 2 && entries_.size() - stretches_.back() >=
                                         stretches_.back() - stretches_[stretches_.size() - 2]) {
        MergeLastStretches();
    }
}

void SortRun::MergeLastStretches() {
    const auto begin = entries_.begin();
    std::inplace_merge(begin + static_cast<std::ptrdiff_t>(stretches_[stretches_.size() - 2]),
                       begin + static_cast<std::ptrdiff_t>(stretches_.back()), entries_.end(),
                       before_);
    stretches_.pop_back();
}

void SortRun::Finish(const TypeRanks* ranks) {
    if (column_ == kColumnType) {
        for (SortEntry& entry : entries_) {
            entry = EntryOf(*entry.row, *entry.key, column_, ranks);
        }
        std::sort(entries_.begin(), entries_.end(), before_);
        return;
    }
    EndBatch();
    while (stretches_.size() >= 2) {
        MergeLastStretches();
    }
}

std::vector<Row> MergeRuns(std::vector<SortRun*>& runs, SortOrder order) {
    std::vector<std::size_t> bounds{0};
    for (const SortRun* run : runs) {
        bounds.push_back(bounds.back() + run->Entries().size());
    }
    const std::size_t count = bounds.back();
    std::vector<SortEntry> entries(count);
    RunParts(static_cast<int>(runs.size()), [&](int part) {
        const auto& own = runs[static_cast<std::size_t>(part)]->Entries();
        std::copy(own.begin(), own.end(),
                  entries.begin() + static_cast<std::ptrdiff_t>(bounds[part]));
    });
    const int parts = PartsFor(count, kRowsPerPart);
    MergeSortedRuns(entries, std::move(bounds), parts, Before(order.descending));
    std::vector<Row> rows(count);
    RunParts(parts, [&](int part) {
        const Slice slice = SliceOf(count, parts, part);
        for (std::size_t i = slice.from; i < slice.to; ++i) {
            // The runs' own rows, handed over: nothing reads them after this.
            rows[i] = std::move(*const_cast<Row*>(entries[i].row));
        }
    });
    return rows;
}

}  // namespace platform::filelist
