#include "shell_fake_file_manager.h"

#include <QMutexLocker>

namespace shell_fakes {
namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kObjectPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kConnectionName = QStringLiteral("kv-fake-file-manager");

}  // namespace

std::vector<FileManagerRequest> FileManagerObject::Requests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

void FileManagerObject::ShowFolders(const QStringList& uris, const QString& startupId) {
    Record(QStringLiteral("ShowFolders"), uris, startupId);
}

void FileManagerObject::ShowItems(const QStringList& uris, const QString& startupId) {
    Record(QStringLiteral("ShowItems"), uris, startupId);
}

void FileManagerObject::ShowItemProperties(const QStringList& uris, const QString& startupId) {
    Record(QStringLiteral("ShowItemProperties"), uris, startupId);
}

void FileManagerObject::Record(const QString& method, const QStringList& uris,
                               const QString& startupId) {
    {
        QMutexLocker lock(&mutex_);
        requests_.push_back({method, uris, startupId});
    }
    if (failing_.load()) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("refused by the test"));
    }
}

FakeFileManager::FakeFileManager()
    : object_(std::make_unique<FileManagerObject>()),
      connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName)) {
    thread_.start();
    object_->moveToThread(&thread_);
    onBus_ =
        connection_.isConnected() &&
        connection_.registerObject(kObjectPath, object_.get(), QDBusConnection::ExportAllSlots) &&
        connection_.registerService(kService);
}

FakeFileManager::~FakeFileManager() {
    connection_.unregisterService(kService);
    connection_.unregisterObject(kObjectPath);
    QDBusConnection::disconnectFromBus(kConnectionName);
    thread_.quit();
    thread_.wait();
}

}  // namespace shell_fakes
