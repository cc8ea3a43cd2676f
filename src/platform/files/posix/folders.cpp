// The working directory and the user's well-known folders.
#include <QDir>
#include <QStandardPaths>
#include <map>

#include "platform/files.h"

namespace platform {
namespace {

QString WithSeparator(QString path) {
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

std::map<KnownFolder, QString>& Overrides() {
    static std::map<KnownFolder, QString> overrides;
    return overrides;
}

QString SystemKnownFolder(KnownFolder folder) {
    switch (folder) {
        case KnownFolder::Documents:
            return WithSeparator(
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        case KnownFolder::Pictures:
            return WithSeparator(
                QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        case KnownFolder::Videos:
            return WithSeparator(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
        case KnownFolder::Music:
            return WithSeparator(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
        case KnownFolder::ProgramFiles:
            // Installed programs live under /usr here.
            return QStringLiteral("/usr/");
    }
    return {};
}

}  // namespace

QString WorkingDirectory() {
    return WithSeparator(QDir::currentPath());
}

QString PathSeparator() {
    return QStringLiteral("/");
}

QString KnownFolderPath(KnownFolder folder) {
    if (auto it = Overrides().find(folder); it != Overrides().end()) {
        return it->second;
    }
    return SystemKnownFolder(folder);
}

void OverrideKnownFolder(KnownFolder folder, const QString& path) {
    if (path.isNull()) {
        Overrides().erase(folder);
    } else {
        Overrides()[folder] = path;
    }
}

}  // namespace platform
