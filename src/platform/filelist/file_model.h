// The rows of one list's core as a table model shared by all its views: the model only shows
// them, and is told when they change.
#pragma once

#include <QAbstractTableModel>

#include "platform/filelist/core/columns.h"
#include "platform/filelist/core/list_core.h"

namespace platform::filelist {

class FileModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit FileModel(const ListCore& core, QObject* parent = nullptr);

    // Around every change of the core's rows: one reset, whatever the count; or, for the same
    // rows in another order, one change of layout that the views' selection and current row
    // follow (`shownNow`: for each row before, where it is now).
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginReorder();
    void EndReorder(const std::vector<int>& shownNow);
    // The rows' marks changed: drawn and described anew.
    void MarksChanged();

    const Row* RowAt(int row) const { return core_.RowAt(row); }
    const ListCore& Core() const { return core_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const ListCore& core_;
};

}  // namespace platform::filelist
