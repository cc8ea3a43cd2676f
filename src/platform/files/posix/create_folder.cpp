#include <sys/stat.h>

#include <QFile>

#include "platform/files.h"

namespace platform {

bool CreateFolder(const QString& path) {
    QString folder = path;
    while (folder.endsWith(' ') || folder.endsWith('/') || folder.endsWith('\\')) {
        folder.chop(1);
    }
    return !folder.isEmpty() && mkdir(QFile::encodeName(folder).constData(), 0777) == 0;
}

}  // namespace platform
