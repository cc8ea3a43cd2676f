// File managers on the session bus that only record the requests they get: one that answers
// at once, one that keeps its answers until the test lets them go, one that refuses, and one
// whose process is stopped, so that it answers nothing at all.
#pragma once

#include <sys/types.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QMutex>
#include <QObject>
#include <QProcess>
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
    // Makes every further request wait for its answer until TakeHeld hands it out.
    void HoldAnswers() { holding_.store(true); }
    std::vector<QDBusMessage> TakeHeld();

public slots:
    void ShowFolders(const QStringList& uris, const QString& startupId);
    void ShowItems(const QStringList& uris, const QString& startupId);
    void ShowItemProperties(const QStringList& uris, const QString& startupId);

private:
    void Record(const QString& method, const QStringList& uris, const QString& startupId);

    // Written on the object's thread, read by the test's thread.
    mutable QMutex mutex_;
    std::vector<FileManagerRequest> requests_;
    std::vector<QDBusMessage> held_;
    std::atomic<bool> failing_{false};
    std::atomic<bool> holding_{false};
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
    void HoldAnswers() { object_->HoldAnswers(); }
    // Answers the held requests now: taken, or refused with an error.
    void AnswerHeld(bool refuse);

private:
    QThread thread_;
    std::unique_ptr<FileManagerObject> object_;
    QDBusConnection connection_;
    bool onBus_ = false;
};

// A file manager in a process of its own that takes the name on the bus and is then stopped:
// the bus holds every message for it and nothing ever answers.
class StoppedFileManager {
public:
    StoppedFileManager();
    ~StoppedFileManager();
    StoppedFileManager(const StoppedFileManager&) = delete;
    StoppedFileManager& operator=(const StoppedFileManager&) = delete;

    bool IsStoppedOnBus() const { return stopped_; }

private:
    QProcess process_;
    bool stopped_ = false;
};

// Called first thing in main inside the sandbox: in the process that StoppedFileManager starts
// it takes the name and never returns; elsewhere it returns at once.
void RunAsStoppedFileManagerIfAsked(int argc, char** argv);

}  // namespace shell_fakes
