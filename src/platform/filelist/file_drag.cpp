#include "platform/filelist/file_drag.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>

#include "platform/filelist.h"
#include "platform/filelist/type_cache.h"
#include "platform/qt/text.h"

namespace platform::filelist {
namespace {

bool IsThisMachine(const QUrl& url) {
    return url.host().isEmpty() || url.host() == QLatin1String("localhost");
}

// The path's bytes as the URL carries them: percent-encoded, so decoding takes each byte back
// whether or not it was UTF-8.
std::string PathBytesOf(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace

std::vector<std::string> LocalFilePaths(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
        if (url.scheme() != QLatin1String("file") || !IsThisMachine(url)) {
            return {};
        }
        paths.push_back(PathBytesOf(url));
    }
    return paths;
}

QUrl FileUrlOfPath(const std::string& path) {
    const QByteArray encoded = QByteArray::fromStdString(path).toPercentEncoding("/");
    // A relative path must not lend its first component to the URL as a host name.
    const QByteArray scheme = path.starts_with('/') ? "file://" : "file:";
    return QUrl::fromEncoded(scheme + encoded, QUrl::StrictMode);
}

}  // namespace platform::filelist

namespace platform {

void DragFiles(const std::vector<std::string>& paths) {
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
    const bool folder = stat(paths.front().c_str(), &first) == 0 && S_ISDIR(first.st_mode);
    auto& types = filelist::TypeCache::Shared();
    const QString shown = detail::ToQt(paths.front());
    const QIcon icon = folder ? types.Icon(filelist::TypeCache::kFolder)
                              : types.Icon(types.IndexForFileName(shown), shown);
    if (!icon.isNull()) {
        drag->setPixmap(icon.pixmap(32, 32));
    }
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
}

}  // namespace platform
