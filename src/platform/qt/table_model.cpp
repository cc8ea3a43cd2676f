/*
 * Answers the questions of Qt's views by calling the program's row source each time, holding only
 * the columns and the row count itself. SetRowCount starts the views afresh, while Refresh makes
 * them ask again for rows whose content has changed. The source must therefore be able to answer
 * for any row below the current count for as long as the model lives.
 */
#include "platform/qt/table_model.h"

#include <QBrush>
#include <QStringList>

#include "platform/qt/registry.h"
#include "platform/qt/text.h"

namespace platform::detail {

TableModel::TableModel(std::vector<TableColumn> columns, TableRows rows, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), rows_(std::move(rows)) {}

// The count may change only between the begin and end calls, which tell the views to drop what
// they knew. A negative count becomes 0.
void TableModel::SetRowCount(int count) {
    beginResetModel();
    count_ = std::max(0, count);
    endResetModel();
}

// Both ends are included. With 10 rows, Refresh(-3, 50) announces rows 0 to 9, while Refresh(10,
// 12) is trimmed to 10 and 9 and announces nothing.
void TableModel::Refresh(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, count_ - 1);
    if (first <= last && !columns_.empty()) {
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
}

// Qt passes a valid parent to ask for the children of a cell; a flat table has none.
int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString TableModel::CellText(int row, int column) const {
    return rows_.cellText ? ToQt(rows_.cellText(row, column)) : QString();
}

bool TableModel::AlignsRight(int column) const {
    // The first column stays at the left, as Windows' list view keeps it.
    return column > 0 && columns_[static_cast<std::size_t>(column)].alignRight;
}

// Starts at column 1 because the first column's text is already the display text of the cell that
// carries this description.
QString TableModel::Description(int row) const {
    QStringList parts;
    for (int column = 1; column < columnCount(); ++column) {
        const QString text = CellText(row, column);
        if (!text.isEmpty()) {
            parts.append(ToQt(columns_[static_cast<std::size_t>(column)].title) +
                         QStringLiteral(" : ") + text);
        }
    }
    return parts.join(QStringLiteral(", "));
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    // Checked against the current count, so the source is not asked for a row that no longer
    // exists.
    if (!index.isValid() || index.row() >= count_ || index.column() >= columnCount()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return CellText(index.row(), index.column());
        case Qt::AccessibleDescriptionRole:
            // Readers land on the first column (the view keeps its current cell there).
            return index.column() == 0 ? Description(index.row()) : QVariant();
        case Qt::ForegroundRole:
            // Both the callback and its answer are optional. Without a colour the empty value
            // leaves the choice to the view's palette.
            if (rows_.rowColour) {
                if (const std::optional<Rgb> colour = rows_.rowColour(index.row())) {
                    return QBrush(ToQColor(*colour));
                }
            }
            return {};
        case Qt::TextAlignmentRole:
            if (AlignsRight(index.column())) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        default:
            return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const TableColumn& column = columns_[static_cast<std::size_t>(section)];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:  // names a column whose title is cut
            return ToQt(column.title);
        case Qt::TextAlignmentRole:
            // Titles follow the alignment of their cells. Left is stated outright because Qt
            // centres column titles by default.
            return QVariant::fromValue((AlignsRight(section) ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        default:
            return {};
    }
}

// Cells can be selected but not edited.
Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace platform::detail
