// What a file list needs of a compare for the one folder it shows: each row's mark, found by
// the row's name. Built when the list shows a folder of the compare (or re-lists it), dropped
// when it shows another; it reads the compare, which must outlive it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "backup/compare.h"

namespace backup {

struct RowMark {
    CompareState state = CompareState::Identical;
    // Paired with a name in another Unicode form: the two names look alike and are not the
    // same bytes.
    bool otherForm = false;
    // A folder's entries below it that differ (CompareNode::differingBelow).
    std::uint64_t differingBelow = 0;

    // Whether the row shows under a filter of the rows that differ.
    bool Differs() const { return state != CompareState::Identical || differingBelow != 0; }
};

class FolderMarks {
public:
    FolderMarks() = default;
    // The marks of the names of the folder at `relative` below the compared folder of `side`;
    // none when the compare holds no such folder there.
    FolderMarks(const Comparison& comparison, Side side, std::string_view relative);

    // Whether the compare holds the folder: a list showing another folder shows no marks.
    bool Covers() const { return covers_; }
    // The mark of the row named `name` (the name's bytes as the folder holds them); nothing for
    // a name the compare did not see (made since, say).
    std::optional<RowMark> Find(std::string_view name) const;
    // The folder's own mark.
    const RowMark& FolderMark() const { return folder_; }

private:
    bool covers_ = false;
    RowMark folder_;
    // By name, in byte order; the names are the compare's.
    std::vector<std::pair<std::string_view, RowMark>> marks_;
};

}  // namespace backup
