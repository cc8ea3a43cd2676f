// A file manager on the session bus that only records the requests it gets.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

namespace shell_fakes {

struct FileManagerRequest {
    QString method;
    QStringList uris;
    QString startupId;
    friend bool operator==(const FileManagerRequest&, const FileManagerRequest&) = default;
};

// The object behind org.freedesktop.FileManager1. It lives on a thread of its own: the code
// under test waits for the reply on the main thread.
class FileManagerObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    std::vector<FileManagerRequest> Requests() const;
    // Makes every further request answer with a D-Bus error.
    void FailRequests() { failing_.store(true); }

public slots:
    void ShowFolders(const QStringList& uris, const QString& startupId);
    void ShowItems(const QStringList& uris, const QString& startupId);
    void ShowItemProperties(const QStringList& uris, const QString& startupId);

private:
    void Record(const QString& method, const QStringList& uris, const QString& startupId);

    // Written on the object's thread, read by the test's thread.
    mutable QMutex mutex_;
    std::vector<FileManagerRequest> requests_;
    std::atomic<bool> failing_{false};
};

// Owns the name org.freedesktop.FileManager1 on the session bus while it exists.
class FakeFileManager {
public:
    FakeFileManager();
    ~FakeFileManager();
    FakeFileManager(const FakeFileManager&) = delete;
    FakeFileManager& operator=(const FakeFileManager&) = delete;

    bool IsOnBus() const { return onBus_; }
    std::vector<FileManagerRequest> Requests() const { return object_->Requests(); }
    void FailRequests() { object_->FailRequests(); }

private:
    QThread thread_;
    std::unique_ptr<FileManagerObject> object_;
    QDBusConnection connection_;
    bool onBus_ = false;
};

}  // namespace shell_fakes
