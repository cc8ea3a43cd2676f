// The working directory and the user's well-known folders.
#include <QDir>
#include <QStandardPaths>

#include "platform/files.h"
#include "platform/files/known_folder_overrides.h"

namespace platform {
namespace {

QString WithSeparator(QString path) {
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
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
    if (const auto overridden = KnownFolderOverride(folder)) {
        return *overridden;
    }
    return SystemKnownFolder(folder);
}

}  // namespace platform
