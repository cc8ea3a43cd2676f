/*
 * Gathers the display text of each of a row's columns from the model and has DescribeRow build the
 * description from them, the row's entry and its mark in the core; a row the model does not know
 * gives an empty text.
 */
#include "platform/filelist/row_description.h"

#include "platform/filelist/core/row_description.h"
#include "platform/filelist/file_model.h"
#include "platform/qt/text.h"

namespace platform::filelist {

QString RowDescription(const FileModel& model, int row) {
    const Row* entry = model.RowAt(row);
    if (entry == nullptr) {
        return {};
    }
    std::array<std::string, kColumnCount> cells;
    for (int column = 0; column < kColumnCount; ++column) {
        cells[static_cast<std::size_t>(column)] =
            detail::FromQt(model.data(model.index(row, column), Qt::DisplayRole).toString());
    }
    return detail::ToQt(DescribeRow(*entry, cells, model.Core().MarkAt(row)));
}

}  // namespace platform::filelist
