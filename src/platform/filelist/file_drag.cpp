#include "platform/filelist/file_drag.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "platform/filelist.h"
#include "platform/filelist/type_cache.h"

namespace platform::filelist {

QStringList LocalFilePaths(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        paths.append(url.toLocalFile());
    }
    return paths;
}

}  // namespace platform::filelist

namespace platform {

void DragFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    auto* data = new QMimeData;
    // setUrls also provides text/uri-list, the format every file manager reads.
    data->setUrls(urls);
    auto* drag = new QDrag(qApp);
    drag->setMimeData(data);
    const bool folder = QFileInfo(paths.front()).isDir();
    auto& types = filelist::TypeCache::Shared();
    const QIcon icon = folder ? types.Icon(filelist::TypeCache::kFolder)
                              : types.Icon(types.IndexForFileName(paths.front()), paths.front());
    if (!icon.isNull()) {
        drag->setPixmap(icon.pixmap(32, 32));
    }
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
}

}  // namespace platform
