// The rows one thread reads from a folder, with their sort keys: each batch is sorted when it
// ends, and the sorted batches are merged once the last is in.
//
// While a folder is read, a row's name stays in the names read (only a view of it is kept).
// The rows shown are made once everything is sorted, before anything read is let go of, so
// that their names lie together above what the reading took, which is then freed whole.
#pragma once

#include <QString>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/filelist/name_keys.h"
#include "platform/filelist/row.h"
#include "platform/filelist/row_order.h"
#include "platform/filelist/sort_entry.h"

namespace platform::filelist {

class SortRun {
public:
    explicit SortRun(SortOrder order);
    SortRun(const SortRun&) = delete;
    SortRun& operator=(const SortRun&) = delete;

    // `row` without its name, which stays at `name` until the rows are merged; `shown` is the
    // name as the user reads it.
    void Add(const Row& row, std::string_view name, const QString& shown);
    void EndBatch();
    // Once the last batch is in: one sorted stretch. Types are ranked only once every row is
    // known, so a run sorted by type is sorted here, by `ranks`.
    void Finish(const TypeRanks* ranks);
    void NoteTypes(TypeRanks& ranks) const;

    const std::vector<SortEntry>& Entries() const { return entries_; }

    // A row while it is read: its name is a view of the names read.
    struct Draft {
        Row row;
        std::string_view name;
    };
    static std::string_view NameOf(const void* draft) {
        return static_cast<const Draft*>(draft)->name;
    }

private:
    void MergeStretches();

    int column_;
    Before before_;
    NameKeys keys_;
    // A deque: a row stays where it is while more are added.
    std::deque<Draft> drafts_;
    std::vector<SortEntry> entries_;
    std::vector<std::size_t> stretches_;  // where each sorted stretch of entries_ starts
    std::size_t batchStart_ = 0;
};

// Every run's rows in display order, made on several threads; the runs stay as they are.
std::vector<Row> MergeRuns(std::vector<SortRun*>& runs, SortOrder order);

}  // namespace platform::filelist
