/*
 * Gives each file extension a small index and resolves its type name and icon at most once, on
 * first request. Callers get an index from IndexForExtension, store it in their rows, and later
 * pass it to Comment or Icon, which both go through FromCache. One mutex guards the table of kinds
 * and the extension map, and it stays locked while a kind is resolved. Once the table is full,
 * further extensions get kUncached, and their names and icons are worked out from the file name on
 * each call.
 */
#include "platform/filelist/type_cache.h"

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace platform::filelist {
namespace {

QFileIconProvider& IconProvider() {
    static QFileIconProvider provider;
    return provider;
}

// Tries the exact theme icon, then the generic one if there is a name for it, then the icon
// provider's, for themes that have neither.
QIcon ThemeIcon(const QString& name, const QString& generic,
                QAbstractFileIconProvider::IconType fallback) {
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull() && !generic.isEmpty()) {
        icon = QIcon::fromTheme(generic);
    }
    return icon.isNull() ? IconProvider().icon(fallback) : icon;
}

// The MIME database may be asked from several threads at once.
const QMimeDatabase& Mimes() {
    static const QMimeDatabase database;
    return database;
}

// Never the content: opening every file of a large folder would be far too slow.
QMimeType MimeOfFileName(const QString& fileName) {
    return Mimes().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
}

// The shell names an unknown type after its extension rather than calling it "unknown".
QString CommentFor(const QMimeType& mime, const QString& extension) {
    // The default type is what the database returns when nothing matches, so it counts as unknown:
    // extension "xyz" then reads "Fichier XYZ".
    if (mime.isValid() && !mime.isDefault()) {
        return mime.comment();
    }
    return extension.isEmpty() ? QStringLiteral("Fichier")
                               : QStringLiteral("Fichier ") + extension.toUpper();
}

QIcon FileIcon(const QMimeType& mime) {
    return ThemeIcon(mime.iconName(), mime.genericIconName(), QAbstractFileIconProvider::File);
}

// The name a kind's file type is looked up by.
QString SampleName(std::uint32_t index, const QString& extension) {
    // Matching needs only the extension, so "pdf" is looked up as "file.pdf" and the result serves
    // every file that ends that way.
    return index == TypeCache::kPlainFile ? QStringLiteral("file")
                                          : QStringLiteral("file.") + extension;
}

}  // namespace

TypeCache& TypeCache::Shared() {
    static TypeCache cache;
    return cache;
}

// Makes room for the fixed kinds, indices 0 to 3, so the first extension gets 4.
TypeCache::TypeCache() : kinds_(kPlainFile + 1) {}

QString TypeCache::ExtensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Rejects names without a dot, with only a leading one, or ending in one: ".profile" and
    // "notes." give nothing, while "a.tar.GZ" gives "gz".
    if (dot <= 0 || dot + 1 == name.size()) {
        return {};
    }
    return name.mid(dot + 1).toLower();
}

std::uint32_t TypeCache::IndexForExtension(const QString& extension) {
    if (extension.isEmpty()) {
        return kPlainFile;
    }
    std::lock_guard lock(mutex_);
    if (auto it = byExtension_.constFind(extension); it != byExtension_.constEnd()) {
        return it.value();
    }
    // Checked after the look-up, so extensions already known keep their index when the table is
    // full.
    if (byExtension_.size() >= kMaxExtensions) {
        return kUncached;
    }
    // The index is the place the new kind is about to take. Kinds are only ever appended, so an
    // index stored in a row stays valid.
    const auto index = static_cast<std::uint32_t>(kinds_.size());
    kinds_.push_back(Kind{extension, {}, {}, false, false});
    byExtension_.insert(extension, index);
    return index;
}

void TypeCache::ResolveComment(Kind& kind, std::uint32_t index) {
    switch (index) {
        case kFolder:
            kind.comment = Mimes().mimeTypeForName(QStringLiteral("inode/directory")).comment();
            break;
        case kParent:
            // The parent entry has no type name; it is still marked resolved below, so the empty
            // text counts as its answer.
            break;
        case kDrive:
            kind.comment = Mimes().mimeTypeForName(QStringLiteral("inode/mount-point")).comment();
            break;
        default:
            kind.comment =
                CommentFor(MimeOfFileName(SampleName(index, kind.extension)), kind.extension);
            break;
    }
    kind.commentResolved = true;
}

void TypeCache::ResolveIcon(Kind& kind, std::uint32_t index) {
    switch (index) {
        case kFolder:
            kind.icon = ThemeIcon(QStringLiteral("folder"), {}, QAbstractFileIconProvider::Folder);
            break;
        case kParent:
            kind.icon = ThemeIcon(QStringLiteral("go-up"), QStringLiteral("folder"),
                                  QAbstractFileIconProvider::Folder);
            break;
        case kDrive:
            kind.icon =
                ThemeIcon(QStringLiteral("drive-harddisk"), {}, QAbstractFileIconProvider::Drive);
            break;
        default:
            kind.icon = FileIcon(MimeOfFileName(SampleName(index, kind.extension)));
            break;
    }
    kind.iconResolved = true;
}

// The member pointers choose between name and icon, which are resolved separately, so asking for a
// name from a worker does not create an icon.
template <typename Value>
std::optional<Value> TypeCache::FromCache(std::uint32_t index, bool Kind::*resolved,
                                          Value Kind::*value,
                                          void (*resolve)(Kind&, std::uint32_t)) {
    std::lock_guard lock(mutex_);
    // kUncached is larger than any index in the table, so it ends here and the caller falls back
    // to the file name.
    if (index >= kinds_.size()) {
        return std::nullopt;
    }
    Kind& kind = kinds_[index];
    if (!(kind.*resolved)) {
        // Runs with mutex_ held, so two threads do not resolve the same kind twice. A resolver
        // must not call back into a method that locks it, as the mutex is not recursive.
        resolve(kind, index);
    }
    // Returned as a copy, because another thread may grow kinds_ and move its elements once the
    // lock is gone.
    return kind.*value;
}

QString TypeCache::Comment(std::uint32_t index, const QString& name) {
    if (auto cached = FromCache(index, &Kind::commentResolved, &Kind::comment, &ResolveComment)) {
        return *cached;
    }
    // Works on the name alone, outside the lock, and stores nothing.
    return CommentFor(MimeOfFileName(name), ExtensionOf(name));
}

QIcon TypeCache::Icon(std::uint32_t index, const QString& name) {
    if (auto cached = FromCache(index, &Kind::iconResolved, &Kind::icon, &ResolveIcon)) {
        return *cached;
    }
    return FileIcon(MimeOfFileName(name));
}

}  // namespace platform::filelist
