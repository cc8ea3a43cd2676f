/*
 * Sorts rows through small entries on several threads and moves the rows themselves only once, at
 * the end. In SortedIndices each part makes the keys and entries of its slice and sorts them; the
 * sorted runs are then merged and turned back into row numbers. SortRows gives these numbers to
 * Reordered, which moves each row to its place. A raised stop flag yields an empty order, and the
 * rows then stay as they were.
 */
#include "platform/filelist/row_order.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/filelist.h"
#include "platform/filelist/name_keys.h"
#include "platform/filelist/sort_entry.h"
#include "platform/filelist/worker_team.h"
#include "platform/qt/text.h"

namespace platform::filelist {
namespace {

// Below this many rows per thread, starting threads costs more than it saves.
constexpr std::size_t kRowsPerPart = 2048;
constexpr std::size_t kStopCheckEvery = 1024;

std::string_view NameOfRow(const void* item) {
    return static_cast<const Row*>(item)->name;
}

}  // namespace

std::vector<std::uint32_t> SortedIndices(const std::vector<Row>& rows, SortOrder order,
                                         const std::atomic<bool>& stop) {
    const std::size_t count = rows.size();
    // A type's rank depends on all rows, so the ranks are complete before the parts start and use
    // them.
    std::optional<TypeRanks> ranks;
    if (order.column == kColumnType) {
        ranks.emplace();
        for (const Row& row : rows) {
            ranks->Note(row, row.name);
        }
        ranks->Rank();
    }
    // Each part writes the keys and entries of its own slice only.
    std::vector<SortEntry> entries(count);
    const Before before(order.descending, &NameOfRow);
    const int parts = PartsFor(count, kRowsPerPart);
    // Holds parts + 1 edges, so run k reaches from bounds[k] up to, but not including, bounds[k +
    // 1].
    std::vector<std::size_t> bounds;
    for (int part = 0; part <= parts; ++part) {
        bounds.push_back(part == parts ? count : SliceOf(count, parts, part).from);
    }
    // One store per part, since a store serves one thread at a time. They live until the function
    // returns, so the keys are still there while the merge compares entries.
    std::vector<std::unique_ptr<NameKeys>> keys(static_cast<std::size_t>(parts));
    for (auto& store : keys) {
        store = std::make_unique<NameKeys>();
    }
    RunParts(parts, [&](int part) {
        NameKeys& store = *keys[static_cast<std::size_t>(part)];
        const Slice slice = SliceOf(count, parts, part);
        for (std::size_t i = slice.from; i < slice.to; ++i) {
            if ((i - slice.from) % kStopCheckEvery == 0 && stop.load(std::memory_order_relaxed)) {
                return;
            }
            entries[i] = EntryOf(rows[i], store.Add(detail::ToQt(rows[i].name)), &rows[i],
                                 order.column, ranks ? &*ranks : nullptr);
        }
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(slice.from),
                  entries.begin() + static_cast<std::ptrdiff_t>(slice.to), before);
    });
    // A part that saw the flag left its slice unfilled or unsorted, so nothing may be merged.
    if (stop.load()) {
        return {};
    }
    MergeSortedRuns(entries, std::move(bounds), parts, before);
    std::vector<std::uint32_t> indices(count);
    std::transform(entries.begin(), entries.end(), indices.begin(), [&](const SortEntry& entry) {
        // The entry points at its row inside `rows`, so the distance from the first element is the
        // row's number; `rows` must not be reallocated before this.
        return static_cast<std::uint32_t>(static_cast<const Row*>(entry.item) - rows.data());
    });
    return indices;
}

std::vector<Row> Reordered(std::vector<Row>& rows, const std::vector<std::uint32_t>& indices) {
    std::vector<Row> sorted(indices.size());
    const int parts = PartsFor(indices.size(), kRowsPerPart);
    RunParts(parts, [&](int part) {
        const Slice slice = SliceOf(indices.size(), parts, part);
        // Each index occurs once, so no two threads move from the same row or write the same
        // place. `rows` is left with moved-from elements.
        for (std::size_t i = slice.from; i < slice.to; ++i) {
            sorted[i] = std::move(rows[indices[i]]);
        }
    });
    return sorted;
}

bool SortRows(std::vector<Row>& rows, SortOrder order, const std::atomic<bool>& stop) {
    // Besides having nothing to sort, this keeps an empty order below from meaning anything but a
    // stop.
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
