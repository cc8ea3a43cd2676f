#include "platform/qt/french_file_view.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>
#include <algorithm>

namespace platform::detail {
namespace {

constexpr char kFolderType[] = "Dossier";

// The columns of QFileSystemModel.
enum Column { kName = 0, kSize = 1, kType = 2, kModified = 3 };

// The file system model writes sizes and dates in the language of the environment, not in the
// program's; this proxy writes them again in the program's (the default) locale.
class FrenchFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
            case kSize:
                if (files->isDir(source)) {
                    return QString();
                }
                return QLocale().formattedDataSize(files->size(source));
            case kType:
                if (files->isDir(source)) {
                    return QString::fromUtf8(kFolderType);
                }
                break;
            case kModified:
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            default:
                break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Room around a header's title for its margins and the sort arrow.
constexpr int kHeaderPadding = 24;
// Wide enough for the sidebar beside the widened columns.
constexpr int kMinimumWidth = 760;
// The sidebar's widest place name, "Ordinateur", with its icon and margins.
constexpr char kComputerPlace[] = "Ordinateur";
constexpr int kSidebarPadding = 48;

// The detail view's columns were sized for English titles and dates; French ones are longer.
void WidenColumnsForFrench(QFileDialog& dialog) {
    auto* details = dialog.findChild<QTreeView*>();
    if (details == nullptr || details->model() == nullptr) {
        return;
    }
    QHeaderView* header = details->header();
    const QFontMetrics metrics(header->font());
    // Typical values: a French date, the type most profiles and backups have.
    const QString samples[] = {
        {},
        QLocale().formattedDataSize(1023),
        QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(),
        QLocale().toString(QDateTime(QDate(2024, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
    };
    for (int column : {kSize, kType, kModified}) {
        const QString title = details->model()->headerData(column, Qt::Horizontal).toString();
        const int wanted =
            std::max(metrics.horizontalAdvance(title), metrics.horizontalAdvance(samples[column])) +
            kHeaderPadding;
        header->resizeSection(column, std::max(header->sectionSize(column), wanted));
    }
    if (auto* places = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"))) {
        places->setMinimumWidth(
            QFontMetrics(places->font()).horizontalAdvance(QString::fromUtf8(kComputerPlace)) +
            kSidebarPadding);
    }
    dialog.resize(std::max(dialog.width(), kMinimumWidth), dialog.height());
}

}  // namespace

void UseFrenchFileView(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new FrenchFileColumns(&dialog));
    WidenColumnsForFrench(dialog);
}

}  // namespace platform::detail
