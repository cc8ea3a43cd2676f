/*
 * Joins a row's non-empty cells, each behind its column title, and its mark's text into one line,
 * with ", " only between parts.
 */
#include "platform/filelist/core/row_description.h"

namespace platform::filelist {

std::string DescribeRow(const Row& row, const std::array<std::string, kColumnCount>& cells,
                        const FileListMark* mark) {
    if (row.kind == RowKind::Parent) {
        return "Dossier parent";
    }
    std::string description;
    const auto add = [&](const std::string& part) {
        if (!part.empty()) {
            description += description.empty() ? part : ", " + part;
        }
    };
    for (int column : {kColumnSize, kColumnType, kColumnModified}) {
        const std::string& text = cells[static_cast<std::size_t>(column)];
        // Tested before the title is added: with the title in front, add would no longer see an
        // empty part.
        if (!text.empty()) {
            add(std::string(kColumnTitles[static_cast<std::size_t>(column)]) + " : " + text);
        }
    }
    if (mark != nullptr) {
        add(mark->text);
    }
    return description;
}

}  // namespace platform::filelist
