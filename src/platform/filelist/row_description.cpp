/*
 * Builds the description from the model's own display texts and column headings, so it follows
 * whatever formatting the model applies. A row the model does not have gives an empty string.
 */
#include "platform/filelist/row_description.h"

#include <QStringList>

#include "platform/filelist.h"
#include "platform/filelist/file_model.h"

namespace platform::filelist {

QString RowDescription(const FileModel& model, int row) {
    const Row* entry = model.RowAt(row);
    if (entry == nullptr) {
        return {};
    }
    if (entry->kind == RowKind::Parent) {
        return QStringLiteral("Dossier parent");
    }
    QStringList parts;
    for (int column : {kColumnSize, kColumnType, kColumnModified}) {
        const QString text = model.data(model.index(row, column), Qt::DisplayRole).toString();
        // Testing before the heading is added keeps a heading without a value out of the result.
        if (!text.isEmpty()) {
            parts.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() +
                         QStringLiteral(" : ") + text);
        }
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace platform::filelist
