/*
 * Collects rows with their collation keys, sorts them batch by batch, and joins the finished runs
 * of several threads into one list of rows. The calls go in order: Add for each row, EndBatch
 * after each batch, Finish once, then MergeRuns over all runs. A sort by type skips the batch work
 * and sorts everything in Finish, after NoteTypes has fed the ranks. Entries point into each run's
 * own drafts and keys, so the runs must live until MergeRuns returns.
 */
#include "platform/filelist/sort_run.h"

#include <algorithm>

#include "platform/filelist.h"
#include "platform/filelist/worker_team.h"

namespace platform::filelist {
namespace {

constexpr std::size_t kRowsPerPart = 2048;

}  // namespace

SortRun::SortRun(SortOrder order)
    : column_(order.column),
      before_(order.descending, &SortRun::NameOf),
      collator_(FrenchCollator()) {}

void SortRun::Add(const Row& row, std::string_view name, const QString& shown) {
    drafts_.push_back({row, name});
    keys_.push_back(collator_.sortKey(shown));
    entries_.push_back(
        EntryOf(drafts_.back().row, keys_.back(), &drafts_.back(), column_, nullptr));
}

void SortRun::NoteTypes(TypeRanks& ranks) const {
    for (const Draft& draft : drafts_) {
        ranks.Note(draft.row, draft.name);
    }
}

void SortRun::EndBatch() {
    // By type, the values are all still 0, so sorting now would be wasted. An empty batch must not
    // add a stretch of no length.
    if (column_ == kColumnType || batchStart_ == entries_.size()) {
        return;
    }
    std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(batchStart_), entries_.end(), before_);
    stretches_.push_back(batchStart_);
    batchStart_ = entries_.size();
    // As a binary counter carries: every row takes part in about log n merges in all.
    while (stretches_.size() >= 2 && entries_.size() - stretches_.back() >=
                                         stretches_.back() - stretches_[stretches_.size() - 2]) {
        // With batches of 100 rows, the second merges with the first, the third waits because 100
        // is less than 200, and the fourth merges twice, leaving one stretch of 400.
        MergeLastStretches();
    }
}

void SortRun::MergeLastStretches() {
    const auto begin = entries_.begin();
    // The last stretch is taken to run to the end of entries_, so rows added after it must first
    // be closed by EndBatch.
    std::inplace_merge(begin + static_cast<std::ptrdiff_t>(stretches_[stretches_.size() - 2]),
                       begin + static_cast<std::ptrdiff_t>(stretches_.back()), entries_.end(),
                       before_);
    stretches_.pop_back();
}

void SortRun::Finish(const TypeRanks* ranks) {
    if (column_ == kColumnType) {
        for (SortEntry& entry : entries_) {
            const auto* draft = static_cast<const Draft*>(entry.item);
            // The key and the draft are kept; only the value changes, from 0 to the type's rank.
            entry = EntryOf(draft->row, *entry.key, draft, column_, ranks);
        }
        std::sort(entries_.begin(), entries_.end(), before_);
        return;
    }
    // Closes a batch the caller left open, then joins whatever stretches remain, starting with the
    // shortest at the end.
    EndBatch();
    while (stretches_.size() >= 2) {
        MergeLastStretches();
    }
}

std::vector<Row> MergeRuns(std::vector<SortRun*>& runs, SortOrder order) {
    std::vector<std::size_t> bounds{0};
    // Runs of 3 and 2 entries give bounds 0 3 5, so each part below copies its run into a range of
    // its own.
    for (const SortRun* run : runs) {
        bounds.push_back(bounds.back() + run->Entries().size());
    }
    const std::size_t count = bounds.back();
    std::vector<SortEntry> entries(count);
    RunParts(static_cast<int>(runs.size()), [&](int part) {
        const auto& own = runs[static_cast<std::size_t>(part)]->Entries();
        std::copy(
            own.begin(), own.end(),
            entries.begin() + static_cast<std::ptrdiff_t>(bounds[static_cast<std::size_t>(part)]));
    });
    MergeSortedRuns(entries, std::move(bounds), PartsFor(count, kRowsPerPart),
                    Before(order.descending, &SortRun::NameOf));
    for (SortRun* run : runs) {
        // The order is settled and nothing compares entries from here on, so the keys' memory can
        // go before the rows take theirs.
        run->ReleaseKeys();
    }
    std::vector<Row> rows;
    rows.reserve(count);
    for (const SortEntry& entry : entries) {
        const auto* draft = static_cast<const SortRun::Draft*>(entry.item);
        rows.push_back(draft->row);
        rows.back().name.assign(draft->name);
    }
    return rows;
}

}  // namespace platform::filelist
