#include "fileops/path_guards.h"

#include <QDir>
#include <QFileInfo>

#include "commands/panel_events.h"
#include "platform/filelist.h"

namespace vireo {
namespace {

constexpr QChar kSlash = QLatin1Char('/');

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

QString Canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// The canonical form of a path whose last components may not exist yet: its longest existing
// beginning resolved, the rest appended as given. Ends with a separator; "" when nothing of it
// exists.
QString ResolvedFolder(const QString& path) {
    QString head = WithoutTrailingSeparator(QDir::fromNativeSeparators(path));
    QString rest;
    while (!head.isEmpty()) {
        const QString canonical = Canonical(head);
        if (!canonical.isEmpty()) {
            return WithTrailingSeparator(canonical) + rest;
        }
        const qsizetype cut = head.lastIndexOf(kSlash);
        if (cut < 0) {
            return {};
        }
        rest = head.mid(cut + 1) + kSlash + rest;
        head = cut == 0 ? QString(kSlash) : head.left(cut);
    }
    return {};
}

bool IsListedDrive(const QString& path) {
    const QString folder = WithTrailingSeparator(QDir::fromNativeSeparators(path));
    if (FolderDisplayName(folder).isEmpty()) {
        return true;
    }
    for (const QString& root : platform::DriveRoots()) {
        if (WithTrailingSeparator(QDir::fromNativeSeparators(root)).compare(folder, kPathCase) ==
            0) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString WithTrailingSeparator(const QString& path) {
    QString result = WithoutTrailingSeparator(path);
    if (!result.endsWith(kSlash) && !result.endsWith(QLatin1Char('\\'))) {
        result += kSlash;
    }
    return result;
}

QString WithoutTrailingSeparator(const QString& path) {
    QString result = path;
    while (result.size() > 1 && (result.endsWith(kSlash) || result.endsWith(QLatin1Char('\\')))) {
        result.chop(1);
    }
    return result;
}

QString LastComponent(const QString& path) {
    return FolderDisplayName(WithTrailingSeparator(path));
}

bool IsSameOrInside(const QString& source, const QString& target) {
    const QString canonicalSource = Canonical(source);
    const QString resolvedTarget = ResolvedFolder(target);
    if (canonicalSource.isEmpty() || resolvedTarget.isEmpty()) {
        return false;
    }
    return resolvedTarget.startsWith(WithTrailingSeparator(canonicalSource), kPathCase);
}

bool IsSameItem(const QString& first, const QString& second) {
    const QString a = Canonical(WithoutTrailingSeparator(first));
    return !a.isEmpty() && a.compare(Canonical(WithoutTrailingSeparator(second)), kPathCase) == 0;
}

bool IsDriveRoot(const QString& path) {
    if (IsListedDrive(path)) {
        return true;
    }
    const QString canonical = Canonical(path);
    return !canonical.isEmpty() && IsListedDrive(canonical);
}

}  // namespace vireo
