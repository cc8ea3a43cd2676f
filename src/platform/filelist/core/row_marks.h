// The marks the program gives a list's rows, one slot per row, found by the row's name each
// time the list shows rows anew. Marks are few and alike (a compare's states), so each row
// holds only the number of its mark in a table of the distinct ones: four bytes per row while
// marks are set, nothing otherwise.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/filelist.h"
#include "platform/filelist/core/row.h"

namespace platform::filelist {

class RowMarks {
public:
    // Whether the program set marks: only then does a view draw any.
    bool Set() const { return static_cast<bool>(source_); }
    void SetSource(FileListMarkSource source);
    void Clear();

    // Asks the source for the mark of every row of `rows`, shown in `folder`.
    void LookUp(const std::string& folder, const std::vector<Row>& rows);
    // The rows were put in the order of `indices` (as SortedIndices gives it).
    void Reorder(const std::vector<std::uint32_t>& indices);

    // The mark of row `row` (an index into the rows looked up), nullptr for none.
    const FileListMark* Of(std::size_t row) const;

private:
    using Key = std::tuple<std::string, bool, int, int, int, bool>;
    std::uint32_t Number(FileListMark mark);

    FileListMarkSource source_;
    // The distinct marks; a row's number is its mark's place in it plus one, 0 for none.
    std::vector<FileListMark> marks_;
    std::map<Key, std::uint32_t> numberOf_;
    std::vector<std::uint32_t> ofRow_;
};

}  // namespace platform::filelist
