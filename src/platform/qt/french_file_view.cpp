#include "platform/qt/french_file_view.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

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

}  // namespace

void UseFrenchFileView(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new FrenchFileColumns(&dialog));
}

}  // namespace platform::detail
