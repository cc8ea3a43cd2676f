// Inside the toolkit layer: a table's rows as Qt's views ask for them, straight from the
// program's source: nothing is copied or kept but the count.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "platform/table.h"

namespace platform::detail {

class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TableModel(std::vector<TableColumn> columns, TableRows rows, QObject* parent);

    // Every row is new: the views drop their selection and current row.
    void SetRowCount(int count);
    void Refresh(int first, int last);
    const std::vector<TableColumn>& Columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString CellText(int row, int column) const;
    bool AlignsRight(int column) const;
    // "Taille : 12 Ko, Modifié le : 14/06/2024 10:32": the other columns of the row, by their
    // titles, leaving out the empty ones.
    QString Description(int row) const;

    std::vector<TableColumn> columns_;
    TableRows rows_;
    int count_ = 0;
};

}  // namespace platform::detail
