#include "platform/filelist/file_model.h"

#include "platform/filelist.h"
#include "platform/filelist/display_text.h"
#include "platform/filelist/row_description.h"
#include "platform/filelist/shown_name.h"
#include "platform/filelist/type_cache.h"
#include "platform/qt/text.h"

namespace platform::filelist {

std::vector<Row> FileModel::Replace(std::vector<Row> rows) {
    beginResetModel();
    rows_.swap(rows);
    endResetModel();
    return rows;
}

void FileModel::ApplyOrder(SortOrder order, const std::vector<std::uint32_t>& indices) {
    if (indices.size() != rows_.size()) {
        return;
    }
    order_ = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    rows_ = Reordered(rows_, indices);
    std::vector<int> rowNow(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        rowNow[indices[i]] = static_cast<int>(i);
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& was : before) {
        after.append(index(rowNow[static_cast<std::size_t>(was.row())], was.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

const Row* FileModel::RowAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return nullptr;
    }
    return &rows_[static_cast<std::size_t>(row)];
}

int FileModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FileModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant FileModel::DisplayText(const Row& row, int column) const {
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

QVariant FileModel::data(const QModelIndex& index, int role) const {
    const Row* row = RowAt(index.row());
    if (row == nullptr) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return DisplayText(*row, index.column());
        case Qt::DecorationRole:
            if (index.column() == kColumnName) {
                return TypeCache::Shared().Icon(row->type, detail::ToQt(row->name));
            }
            return {};
        case Qt::AccessibleDescriptionRole:
            // Every view exposes the name column; the list views expose nothing else.
            return index.column() == kColumnName ? RowDescription(*this, index.row()) : QVariant();
        case Qt::TextAlignmentRole:
            if (index.column() == kColumnSize) {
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
    switch (section) {
        case kColumnName:
            return QStringLiteral("Nom");
        case kColumnSize:
            return QStringLiteral("Taille");
        case kColumnType:
            return QStringLiteral("Type");
        case kColumnModified:
            return QString::fromUtf8("Modifié le");
        default:
            return {};
    }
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
