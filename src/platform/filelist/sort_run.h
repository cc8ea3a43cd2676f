// The rows one thread reads from a folder, with their sort keys, kept sorted as they come in:
// each batch is sorted when it ends and merged with the batches before it once it is as long
// as they are, so that little is left to do when the last batch is in.
//
// While a folder is read, a row's name stays in the names read (only a view of it is kept)
// and the memory a thread takes is given back at the end: only the rows shown, made on one
// thread once everything is sorted, outlive the reading. Memory that outlives its reading
// among many short-lived pieces would stay with the process.
#pragma once

#include <QCollator>
#include <QString>
#include <deque>
#include <string_view>
#include <vector>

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
    void ReleaseKeys() { keys_ = {}; }

    // A row while it is read: its name is a view of the names read.
    struct Draft {
        Row row;
        std::string_view name;
    };
    static std::string_view NameOf(const void* draft) {
        return static_cast<const Draft*>(draft)->name;
    }

private:
    void MergeLastStretches();

    int column_;
    Before before_;
    QCollator collator_;
    // Deques: a row and its key stay where they are while more are added.
    std::deque<Draft> drafts_;
    std::deque<QCollatorSortKey> keys_;
    std::vector<SortEntry> entries_;
    std::vector<std::size_t> stretches_;  // where each sorted stretch of entries_ starts
    std::size_t batchStart_ = 0;
};

// Every run's rows in display order, made on the calling thread; the runs' keys are let go of
// first.
std::vector<Row> MergeRuns(std::vector<SortRun*>& runs, SortOrder order);

}  // namespace platform::filelist
