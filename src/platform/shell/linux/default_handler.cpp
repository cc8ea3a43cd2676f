// GIO first: its headers name struct members "signals", which Qt's keyword macro would rewrite.
#include <gio/gio.h>

#include "platform/shell/linux/default_handler.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace platform::shell {

QString FileUri(const QString& path) {
    QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return QUrl::fromLocalFile(cleaned).toString(QUrl::FullyEncoded);
}

bool LaunchDefaultHandler(const QString& uri) {
    const QByteArray utf8 = uri.toUtf8();
    GError* error = nullptr;
    // GIO reports a missing association or a failed start as an error, unlike xdg-open whose
    // outcome is only known after the handler has run; no launch context means no startup id.
    const gboolean started = g_app_info_launch_default_for_uri(utf8.constData(), nullptr, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    return started != FALSE;
}

}  // namespace platform::shell
