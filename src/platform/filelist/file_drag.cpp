/*
 * Offers a set of paths as one drag of file URLs, pictured by the first path's icon, and blocks
 * until the drag is over.
 */
#include "platform/filelist/file_urls.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>

#include "platform/filelist.h"
#include "platform/filelist/type_cache.h"
#include "platform/qt/text.h"

namespace platform {

void DragFiles(const std::vector<std::string>& paths) {
    // The picture below needs a first path.
    if (paths.empty()) {
        return;
    }
    QList<QUrl> urls;
    urls.reserve(static_cast<qsizetype>(paths.size()));
    for (const std::string& path : paths) {
        urls.append(filelist::FileUrlOfPath(path));
    }
    auto* data = new QMimeData;
    // setUrls also provides text/uri-list, the format every file manager reads.
    data->setUrls(urls);
    auto* drag = new QDrag(qApp);
    drag->setMimeData(data);
    struct stat first;
    // A first path that cannot be examined counts as a file and gets its icon by name.
    const bool folder = stat(paths.front().c_str(), &first) == 0 && S_ISDIR(first.st_mode);
    auto& types = filelist::TypeCache::Shared();
    const QString shown = detail::ToQt(paths.front());
    const QIcon icon = folder ? types.Icon(filelist::TypeCache::kFolder)
                              : types.Icon(types.IndexForFileName(shown), shown);
    if (!icon.isNull()) {
        drag->setPixmap(icon.pixmap(32, 32));
    }
    // Copy is the only action offered, so a target cannot ask for a move.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
}

}  // namespace platform
