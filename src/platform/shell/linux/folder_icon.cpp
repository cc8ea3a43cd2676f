// The icon theme's picture of a folder, with the named pictures of the XDG user folders.
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <array>

#include "platform/qt/registry.h"
#include "platform/qt/text.h"
#include "platform/shell.h"

namespace platform {
namespace {

constexpr int kSmallIconSize = 16;

struct UserFolderIcon {
    QStandardPaths::StandardLocation location;
    const char* iconName;
};

// Home comes first: a user folder that is set to the home folder itself is switched off in
// user-dirs.dirs, and the home picture is the one to show then.
constexpr std::array kUserFolderIcons{
    UserFolderIcon{QStandardPaths::HomeLocation, "user-home"},
    UserFolderIcon{QStandardPaths::DesktopLocation, "user-desktop"},
    UserFolderIcon{QStandardPaths::DocumentsLocation, "folder-documents"},
    UserFolderIcon{QStandardPaths::PicturesLocation, "folder-pictures"},
    UserFolderIcon{QStandardPaths::MoviesLocation, "folder-videos"},
    UserFolderIcon{QStandardPaths::MusicLocation, "folder-music"},
    UserFolderIcon{QStandardPaths::DownloadLocation, "folder-download"},
};

QString CanonicalFolder(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QDir::cleanPath(canonical);
}

QString ThemeIconNameOf(const QString& folder) {
    for (const UserFolderIcon& entry : kUserFolderIcons) {
        const QString location = QStandardPaths::writableLocation(entry.location);
        QString userFolder = CanonicalFolder(location);
        if (userFolder.isEmpty() && !location.isEmpty()) {
            userFolder = QDir::cleanPath(location);
        }
        if (!userFolder.isEmpty() && userFolder == folder) {
            return QString::fromLatin1(entry.iconName);
        }
    }
    return QStringLiteral("folder");
}

QIcon FolderIconOf(const QFileInfo& info, const QString& canonicalFolder) {
    const QIcon plain = QIcon::fromTheme(QStringLiteral("folder"));
    QIcon themed = QIcon::fromTheme(ThemeIconNameOf(canonicalFolder), plain);
    if (!themed.isNull()) {
        return themed;
    }
    // Without an icon theme the platform's own folder picture is still what the desktop shows.
    return QFileIconProvider().icon(info);
}

// A theme may offer only a smaller size; the picture is centred in a 16 x 16 cell then.
QImage InSmallCell(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1.0);
    if (image.width() == kSmallIconSize && image.height() == kSmallIconSize) {
        return image;
    }
    QImage cell(kSmallIconSize, kSmallIconSize, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    const QImage fitted =
        image.scaled(kSmallIconSize, kSmallIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&cell);
    painter.drawImage((kSmallIconSize - fitted.width()) / 2, (kSmallIconSize - fitted.height()) / 2,
                      fitted);
    return cell;
}

}  // namespace

ImageHandle FolderSmallIcon(const std::string& folderPath) {
    // Only the picture depends on the path: a name Qt shows approximately may miss its picture.
    const QString path = detail::ToQt(folderPath);
    const QFileInfo info(path);
    QString folder = CanonicalFolder(path);
    if (!info.isDir()) {
        // A user folder that was never created still has its picture on the desktop.
        const QString cleaned = path.isEmpty() ? QString() : QDir::cleanPath(path);
        if (cleaned.isEmpty() || ThemeIconNameOf(cleaned) == QLatin1String("folder")) {
            return 0;
        }
        folder = cleaned;
    }
    const QIcon icon = FolderIconOf(info, folder);
    if (icon.isNull()) {
        return 0;
    }
    // At a ratio of 1: the toolbar draws its pictures in plain pixels.
    const QPixmap pixmap = icon.pixmap(QSize(kSmallIconSize, kSmallIconSize), 1.0);
    if (pixmap.isNull()) {
        return 0;
    }
    return detail::RegisterImage(InSmallCell(pixmap));
}

}  // namespace platform
