#include "platform/filelist/file_urls.h"

#include <QByteArray>
#include <QMimeData>
#include <QUrl>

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
