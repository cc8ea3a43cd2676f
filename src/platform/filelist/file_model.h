// The rows of one list as a table model shared by all its views.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "platform/filelist/row.h"
#include "platform/filelist/row_order.h"

namespace platform::filelist {

class FileModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row at once with rows already in the current order: one reset, whatever
    // the count. Gives back the rows shown so far.
    std::vector<Row> Replace(std::vector<Row> rows);
    // Puts the rows in `order`, as SortedIndices gave it for them; persistent indices (the
    // views' selection and focus) follow their rows.
    void ApplyOrder(SortOrder order, const std::vector<std::uint32_t>& indices);
    SortOrder Order() const { return order_; }

    const std::vector<Row>& Rows() const { return rows_; }
    const Row* RowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant DisplayText(const Row& row, int column) const;

    std::vector<Row> rows_;
    SortOrder order_;
};

}  // namespace platform::filelist
