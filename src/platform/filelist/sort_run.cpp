#include "platform/filelist/sort_run.h"

#include <algorithm>

#include "platform/filelist.h"
#include "platform/filelist/worker_team.h"

namespace platform::filelist {
namespace {

constexpr std::size_t kRowsPerPart = 2048;
// Enough entries of each run to cut the merged order into stretches of about the same length.
constexpr std::size_t kSamplesPerPart = 64;

}  // namespace

SortRun::SortRun(SortOrder order)
    : column_(order.column), before_(order.descending, &SortRun::NameOf) {}

void SortRun::Add(const Row& row, std::string_view name, const QString& shown) {
    drafts_.push_back({row, name});
    entries_.push_back(
        EntryOf(drafts_.back().row, keys_.Add(shown), &drafts_.back(), column_, nullptr));
}

void SortRun::NoteTypes(TypeRanks& ranks) const {
    for (const Draft& draft : drafts_) {
        ranks.Note(draft.row, draft.name);
    }
}

void SortRun::EndBatch() {
    if (column_ == kColumnType || batchStart_ == entries_.size()) {
        return;
    }
    // A batch is sorted while the next names are read, in the cache it was just made in; the
    // batches are merged once the last is in (Finish), in one buffer: merging as they come
    // would take and give back large buffers all along, which every thread of the process
    // pays for each time the system unmaps one.
    std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(batchStart_), entries_.end(), before_);
    stretches_.push_back(batchStart_);
    batchStart_ = entries_.size();
}

void SortRun::MergeStretches() {
    std::vector<SortEntry> other(entries_.size());
    std::vector<std::size_t> next;
    while (stretches_.size() > 1) {
        next.clear();
        for (std::size_t s = 0; s < stretches_.size(); s += 2) {
            const auto from = static_cast<std::ptrdiff_t>(stretches_[s]);
            const auto middle = static_cast<std::ptrdiff_t>(
                s + 1 < stretches_.size() ? stretches_[s + 1] : entries_.size());
            const auto to = static_cast<std::ptrdiff_t>(
                s + 2 < stretches_.size() ? stretches_[s + 2] : entries_.size());
            std::merge(entries_.begin() + from, entries_.begin() + middle,
                       entries_.begin() + middle, entries_.begin() + to, other.begin() + from,
                       before_);
            next.push_back(stretches_[s]);
        }
        entries_.swap(other);
        stretches_.swap(next);
    }
}

void SortRun::Finish(const TypeRanks* ranks) {
    if (column_ == kColumnType) {
        for (SortEntry& entry : entries_) {
            const auto* draft = static_cast<const Draft*>(entry.item);
            entry = EntryOf(draft->row, entry.key, draft, column_, ranks);
        }
        std::sort(entries_.begin(), entries_.end(), before_);
        return;
    }
    EndBatch();
    MergeStretches();
}

namespace {

// Entries that split the merged order into `parts` stretches of about the same length, taken
// from a sample of every run.
std::vector<SortEntry> Splitters(const std::vector<SortRun*>& runs, std::size_t count, int parts,
                                 const Before& before) {
    if (parts < 2) {
        return {};
    }
    const std::size_t step =
        std::max<std::size_t>(1, count / (static_cast<std::size_t>(parts) * kSamplesPerPart));
    std::vector<SortEntry> sample;
    for (const SortRun* run : runs) {
        const auto& entries = run->Entries();
        for (std::size_t i = step / 2; i < entries.size(); i += step) {
            sample.push_back(entries[i]);
        }
    }
    std::sort(sample.begin(), sample.end(), before);
    std::vector<SortEntry> splitters;
    for (int part = 1; part < parts && !sample.empty(); ++part) {
        splitters.push_back(sample[sample.size() * static_cast<std::size_t>(part) /
                                   static_cast<std::size_t>(parts)]);
    }
    return splitters;
}

// Where each stretch of the merged order begins in each run: the first entry not before the
// stretch's splitter (no two entries are alike: names differ).
std::vector<std::vector<std::size_t>> StretchStarts(const std::vector<SortRun*>& runs,
                                                    const std::vector<SortEntry>& splitters,
                                                    const Before& before) {
    std::vector<std::vector<std::size_t>> starts(splitters.size() + 2,
                                                 std::vector<std::size_t>(runs.size(), 0));
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto& entries = runs[r]->Entries();
        for (std::size_t s = 0; s < splitters.size(); ++s) {
            starts[s + 1][r] = static_cast<std::size_t>(
                std::lower_bound(entries.begin(), entries.end(), splitters[s], before) -
                entries.begin());
        }
        starts.back()[r] = entries.size();
    }
    return starts;
}

void SetRow(Row& row, const SortEntry& entry) {
    const auto* draft = static_cast<const SortRun::Draft*>(entry.item);
    row.size = draft->row.size;
    row.modified = draft->row.modified;
    row.type = draft->row.type;
    row.kind = draft->row.kind;
    row.name.assign(draft->name);
}

}  // namespace

std::vector<Row> MergeRuns(std::vector<SortRun*>& runs, SortOrder order) {
    std::size_t count = 0;
    for (const SortRun* run : runs) {
        count += run->Entries().size();
    }
    const Before before(order.descending, &SortRun::NameOf);
    // The merged order is cut into stretches, each merged from every run at once and made into
    // rows on a thread of its own: a row's draft and name lie anywhere in what was read, and
    // one thread would mostly wait for memory.
    const int parts = PartsFor(count, kRowsPerPart);
    const std::vector<SortEntry> splitters = Splitters(runs, count, parts, before);
    const std::vector<std::vector<std::size_t>> starts = StretchStarts(runs, splitters, before);
    std::vector<Row> rows(count);
    RunParts(static_cast<int>(starts.size() - 1), [&](int part) {
        const auto& from = starts[static_cast<std::size_t>(part)];
        const auto& to = starts[static_cast<std::size_t>(part) + 1];
        std::size_t out = 0;
        // The next entry of each run, the least on top.
        using Head = std::pair<const SortEntry*, const SortEntry*>;  // next, end
        auto later = [&](const Head& a, const Head& b) { return before(*b.first, *a.first); };
        std::vector<Head> heads;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            out += from[r];
            const SortEntry* entries = runs[r]->Entries().data();
            if (from[r] < to[r]) {
                heads.emplace_back(entries + from[r], entries + to[r]);
            }
        }
        std::make_heap(heads.begin(), heads.end(), later);
        while (!heads.empty()) {
            std::pop_heap(heads.begin(), heads.end(), later);
            Head& head = heads.back();
            SetRow(rows[out++], *head.first);
            if (++head.first == head.second) {
                heads.pop_back();
            } else {
                std::push_heap(heads.begin(), heads.end(), later);
            }
        }
    });
    return rows;
}

}  // namespace platform::filelist
