// The rows one thread reads from a folder, with their sort keys, kept sorted as they come in:
// each batch is sorted when it ends and merged with the batches before it once it is as long
// as they are, so that little is left to do when the last batch is in.
#pragma once

#include <QCollator>
#include <deque>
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

    void Add(Row row);
    void EndBatch();
    // Once the last batch is in: one sorted stretch. Types are ranked only once every row is
    // known, so a run sorted by type is sorted here, by `ranks`.
    void Finish(const TypeRanks* ranks);

    const std::deque<Row>& Rows() const { return rows_; }
    const std::vector<SortEntry>& Entries() const { return entries_; }

private:
    void MergeLastStretches();

    int column_;
    Before before_;
    QCollator collator_;
    // Deques: a row and its key stay where they are while more are added.
    std::deque<Row> rows_;
    std::deque<QCollatorSortKey> keys_;
    std::vector<SortEntry> entries_;
    std::vector<std::size_t> stretches_;  // where each sorted stretch of entries_ starts
    std::size_t batchStart_ = 0;
};

// Every run's rows in display order; the runs give their rows up.
std::vector<Row> MergeRuns(std::vector<SortRun*>& runs, SortOrder order);

}  // namespace platform::filelist
