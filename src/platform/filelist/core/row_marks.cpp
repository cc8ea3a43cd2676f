/*
 * Gives each row the number of its mark in a table of distinct marks. LookUp rebuilds table and
 * numbers from the source, Reorder moves only the numbers after a sort, and Of turns a number back
 * into a pointer, which holds only until the table is next changed.
 */
#include "platform/filelist/core/row_marks.h"

namespace platform::filelist {

void RowMarks::SetSource(FileListMarkSource source) {
    source_ = std::move(source);
}

void RowMarks::Clear() {
    source_ = nullptr;
    marks_.clear();
    numberOf_.clear();
    ofRow_.clear();
}

std::uint32_t RowMarks::Number(FileListMark mark) {
    Key key{mark.text, mark.tinted, mark.tint.r, mark.tint.g, mark.tint.b, mark.filteredOut};
    // One search serves both cases: a known key returns its number, a new one gets 0 until the
    // mark is stored.
    const auto [found, added] = numberOf_.try_emplace(std::move(key), 0);
    if (added) {
        marks_.push_back(std::move(mark));
        // Taken after the push, so the first mark is number 1 and 0 stays free for "none".
        found->second = static_cast<std::uint32_t>(marks_.size());
    }
    return found->second;
}

void RowMarks::LookUp(const std::string& folder, const std::vector<Row>& rows) {
    marks_.clear();
    numberOf_.clear();
    ofRow_.clear();
    if (!source_) {
        return;
    }
    ofRow_.reserve(rows.size());
    for (const Row& row : rows) {
        std::optional<FileListMark> mark;
        if (row.kind != RowKind::Parent) {
            mark = source_(folder, row.name);
        }
        ofRow_.push_back(mark ? Number(std::move(*mark)) : 0);
    }
}

void RowMarks::Reorder(const std::vector<std::uint32_t>& indices) {
    // Without a source no numbers are held, so there is nothing to move.
    if (ofRow_.size() != indices.size()) {
        return;
    }
    std::vector<std::uint32_t> reordered;
    reordered.reserve(indices.size());
    for (std::uint32_t i : indices) {
        // With indices 2, 0, 1, row 0 takes the number row 2 had.
        reordered.push_back(ofRow_[i]);
    }
    ofRow_ = std::move(reordered);
}

const FileListMark* RowMarks::Of(std::size_t row) const {
    if (row >= ofRow_.size() || ofRow_[row] == 0) {
        return nullptr;
    }
    return &marks_[ofRow_[row] - 1];
}

}  // namespace platform::filelist
