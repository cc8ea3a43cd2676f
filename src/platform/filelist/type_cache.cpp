#include "platform/filelist/type_cache.h"

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace platform::filelist {
namespace {

QFileIconProvider& IconProvider() {
    static QFileIconProvider provider;
    return provider;
}

QIcon ThemeIcon(const QString& name, const QString& generic,
                QAbstractFileIconProvider::IconType fallback) {
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull() && !generic.isEmpty()) {
        icon = QIcon::fromTheme(generic);
    }
    return icon.isNull() ? IconProvider().icon(fallback) : icon;
}

// The shell names an unknown type after its extension rather than calling it "unknown".
QString CommentFor(const QMimeType& mime, const QString& extension) {
    if (mime.isValid() && !mime.isDefault()) {
        return mime.comment();
    }
    return extension.isEmpty() ? QStringLiteral("Fichier")
                               : QStringLiteral("Fichier ") + extension.toUpper();
}

QString ExtensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot marks a hidden name, not an extension.
    if (dot <= 0 || dot + 1 == name.size()) {
        return {};
    }
    return name.mid(dot + 1).toLower();
}

void ResolveFile(const QString& fileName, const QString& extension, QString& comment, QIcon& icon) {
    static QMimeDatabase database;
    // Never the content: opening every file of a large folder would be far too slow.
    const QMimeType mime = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    comment = CommentFor(mime, extension);
    icon = ThemeIcon(mime.iconName(), mime.genericIconName(), QAbstractFileIconProvider::File);
}

}  // namespace

TypeCache& TypeCache::Shared() {
    static TypeCache cache;
    return cache;
}

TypeCache::TypeCache() : kinds_(kPlainFile + 1) {}

std::uint32_t TypeCache::IndexForFileName(const QString& name) {
    const QString extension = ExtensionOf(name);
    if (extension.isEmpty()) {
        return kPlainFile;
    }
    if (auto it = byExtension_.constFind(extension); it != byExtension_.constEnd()) {
        return it.value();
    }
    if (byExtension_.size() >= kMaxExtensions) {
        return kUncached;
    }
    const auto index = static_cast<std::uint32_t>(kinds_.size());
    kinds_.push_back(Kind{extension, {}, {}, false});
    byExtension_.insert(extension, index);
    return index;
}

void TypeCache::Resolve(Kind& kind, std::uint32_t index) {
    static QMimeDatabase database;
    switch (index) {
        case kFolder: {
            const QMimeType mime = database.mimeTypeForName(QStringLiteral("inode/directory"));
            kind.comment = mime.comment();
            kind.icon = ThemeIcon(QStringLiteral("folder"), {}, QAbstractFileIconProvider::Folder);
            break;
        }
        case kParent:
            kind.icon = ThemeIcon(QStringLiteral("go-up"), QStringLiteral("folder"),
                                  QAbstractFileIconProvider::Folder);
            break;
        case kDrive: {
            const QMimeType mime = database.mimeTypeForName(QStringLiteral("inode/mount-point"));
            kind.comment = mime.comment();
            kind.icon =
                ThemeIcon(QStringLiteral("drive-harddisk"), {}, QAbstractFileIconProvider::Drive);
            break;
        }
        case kPlainFile:
            ResolveFile(QStringLiteral("file"), {}, kind.comment, kind.icon);
            break;
        default:
            ResolveFile(QStringLiteral("file.") + kind.extension, kind.extension, kind.comment,
                        kind.icon);
            break;
    }
    kind.resolved = true;
}

TypeCache::Kind& TypeCache::Resolved(std::uint32_t index) {
    Kind& kind = kinds_[index];
    if (!kind.resolved) {
        Resolve(kind, index);
    }
    return kind;
}

TypeCache::Kind TypeCache::KindOf(std::uint32_t index, const QString& name) {
    if (index < kinds_.size()) {
        return Resolved(index);
    }
    Kind uncached;
    uncached.extension = ExtensionOf(name);
    ResolveFile(name, uncached.extension, uncached.comment, uncached.icon);
    uncached.resolved = true;
    return uncached;
}

QString TypeCache::Comment(std::uint32_t index, const QString& name) {
    return KindOf(index, name).comment;
}

QIcon TypeCache::Icon(std::uint32_t index, const QString& name) {
    return KindOf(index, name).icon;
}

}  // namespace platform::filelist
