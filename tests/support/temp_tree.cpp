#include "support/temp_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

TempTree::TempTree() : dir_(QDir::tempPath() + "/kv-test-XXXXXX") {}

QString TempTree::Root() const {
    return dir_.path() + "/";
}

QString TempTree::Path(const QString& relative) const {
    return Root() + relative;
}

QString TempTree::CreateFile(const QString& relative, const QByteArray& content) {
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content);
    }
    return path;
}

QString TempTree::CreateDir(const QString& relative) {
    QString path = Path(relative);
    QDir().mkpath(path);
    if (!path.endsWith('/')) {
        path += '/';
    }
    return path;
}

QByteArray TempTree::Read(const QString& relative) const {
    QFile file(Path(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

bool TempTree::Exists(const QString& relative) const {
    return QFileInfo::exists(Path(relative)) || QFileInfo(Path(relative)).isSymLink();
}

}  // namespace testing_support
