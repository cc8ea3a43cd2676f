/*
 * Presents the core's rows to Qt views as a flat table, computing each cell when a view asks for
 * it. The model announces changes but does not make them: BeginReorder has to come before the core
 * moves its rows, and EndReorder after. Type names and icons come from a shared cache, and tints
 * from the core's marks.
 */
#include "platform/filelist/file_model.h"

#include <QColor>

#include "platform/filelist.h"
#include "platform/filelist/core/row_description.h"
#include "platform/filelist/display_text.h"
#include "platform/filelist/row_description.h"
#include "platform/filelist/shown_name.h"
#include "platform/filelist/type_cache.h"
#include "platform/qt/text.h"

namespace platform::filelist {
namespace {

// Cells that make no sense for a row's kind stay blank: only files show a size, the parent row
// shows no type, and only files and folders show a modification time.
QVariant CellText(const Row& row, int column) {
    switch (column) {
        case kColumnName:
            return detail::ToQt(ShownName(row.name));
        case kColumnSize:
            return row.kind == RowKind::File ? SizeText(row.size) : QString();
        case kColumnType:
            return row.kind == RowKind::Parent
                       ? QString()
                       : TypeCache::Shared().Comment(row.type, detail::ToQt(row.name));
        case kColumnModified:
            return row.kind == RowKind::File || row.kind == RowKind::Folder
                       ? ModifiedText(row.modified)
                       : QString();
        default:
            return {};
    }
}

}  // namespace

FileModel::FileModel(const ListCore& core, QObject* parent)
    : QAbstractTableModel(parent), core_(core) {}

// Announces the whole table, limited to two roles so that views need not fetch texts and icons
// again. With 3 rows the range runs from row 0 to row 2; with none there is no valid last cell, so
// nothing is sent.
void FileModel::MarksChanged() {
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole, Qt::AccessibleDescriptionRole});
    }
}

// Views save their positions as persistent indexes on this signal, so the old rows must still be
// in place when it is sent.
void FileModel::BeginReorder() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

// shownNow gives the new row for each old one. With {2, 0, 1}, an index on old row 0 moves to row
// 2, and one on old row 1 moves to row 0. The core must already hold the new order, as index()
// checks against its current row count.
void FileModel::EndReorder(const std::vector<int>& shownNow) {
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& was : before) {
        const auto row = static_cast<std::size_t>(was.row());
        // An old row beyond the vector, or one mapped to -1, becomes an invalid index, so views
        // drop it instead of pointing at another row.
        after.append(row < shownNow.size() ? index(shownNow[row], was.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int FileModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : core_.RowCount();
}

int FileModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FileModel::data(const QModelIndex& index, int role) const {
    const Row* row = RowAt(index.row());
    if (row == nullptr) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return CellText(*row, index.column());
        case Qt::DecorationRole:
            // The icon belongs to the name column alone; otherwise the details view would draw it
            // in every cell.
            if (index.column() == kColumnName) {
                return TypeCache::Shared().Icon(row->type, detail::ToQt(row->name));
            }
            return {};
        case Qt::ForegroundRole:
            // Only a marked row is drawn otherwise than the toolkit draws it.
            if (const FileListMark* mark = core_.MarkAt(index.row()); mark && mark->tinted) {
                return QColor(mark->tint.r, mark->tint.g, mark->tint.b);
            }
            return {};
        case Qt::AccessibleDescriptionRole:
            // Every view exposes the name column; the list views expose nothing else.
            return index.column() == kColumnName ? RowDescription(*this, index.row()) : QVariant();
        case Qt::TextAlignmentRole:
            if (index.column() == kColumnSize) {
                // Right alignment lines up the sizes' last characters.
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        default:
            return {};
    }
}

QVariant FileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The tooltip names a column whose title is cut.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    // The section is used as an array index below, so anything outside the columns is turned away
    // first.
    if (section < 0 || section >= kColumnCount) {
        return {};
    }
    return QString::fromUtf8(kColumnTitles[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags FileModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Drag-enabled so a press on a selected row keeps the selection for a drag; the view
    // reports the drag instead of starting one.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

}  // namespace platform::filelist
