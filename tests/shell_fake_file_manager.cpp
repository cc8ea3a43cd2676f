/*
 * Plays the desktop's file manager on the session bus in two ways. FakeFileManager exports an
 * object that records each request from its own thread and then lets it succeed, refuses it or
 * holds it until AnswerHeld. StoppedFileManager starts this same program again as a child that
 * takes the service name, then freezes it, so that calls reach an owner that does not reply. For
 * that, the program's main has to call RunAsStoppedFileManagerIfAsked early, before it does its
 * normal work.
 */
#include "shell_fake_file_manager.h"

#include <signal.h>

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <utility>

namespace shell_fakes {
namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kObjectPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kConnectionName = QStringLiteral("kv-fake-file-manager");
constexpr char kStoppedArgument[] = "--kv-stopped-file-manager";
constexpr char kReadyLine[] = "ready\n";
constexpr int kProcessWaitMs = 10000;

// The state letter of a process in /proc ('T' when stopped).
char ProcessState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return '?';
    }
    const QByteArray line = stat.readAll();
    // The process name stands in parentheses and may itself contain spaces or a ")", so the last
    // one is searched for. In "12 (a) b) T 1" the state is two characters after it.
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && afterName + 2 < line.size() ? line.at(afterName + 2) : '?';
}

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
        // The request is recorded before its fate is decided, so held and refused ones appear in
        // Requests too. This inner scope frees the mutex, which is not recursive and is locked
        // again below.
        QMutexLocker lock(&mutex_);
        requests_.push_back({method, uris, startupId});
    }
    if (holding_.load()) {
        // Without this Qt would send an empty reply as soon as the slot returns. The message is
        // kept because a later reply has to be created from it. Holding takes precedence over
        // failing.
        setDelayedReply(true);
        QMutexLocker lock(&mutex_);
        held_.push_back(message());
    } else if (failing_.load()) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("refused by the test"));
    }
}

std::vector<QDBusMessage> FileManagerObject::TakeHeld() {
    QMutexLocker lock(&mutex_);
    // The list is emptied as it is taken, so no request is answered twice.
    return std::exchange(held_, {});
}

void FakeFileManager::AnswerHeld(bool refuse) {
    for (const QDBusMessage& request : object_->TakeHeld()) {
        connection_.send(refuse ? request.createErrorReply(QDBusError::Failed,
                                                           QStringLiteral("refused by the test"))
                                : request.createReply());
    }
}

FakeFileManager::FakeFileManager()
    : object_(std::make_unique<FileManagerObject>()),
      connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName)) {
    thread_.start();
    // The object changes thread before it is exported, so its slots run there even while the
    // test's own thread is blocked in a call. The service name comes last: whoever sees it finds
    // the object in place.
    object_->moveToThread(&thread_);
    onBus_ =
        connection_.isConnected() &&
        connection_.registerObject(kObjectPath, object_.get(), QDBusConnection::ExportAllSlots) &&
        connection_.registerService(kService);
}

FakeFileManager::~FakeFileManager() {
    // Callers still waiting are answered while the connection exists. The thread is then ended and
    // waited for, so that no slot can be running when the object is destroyed.
    AnswerHeld(false);
    connection_.unregisterService(kService);
    connection_.unregisterObject(kObjectPath);
    QDBusConnection::disconnectFromBus(kConnectionName);
    thread_.quit();
    thread_.wait();
}

StoppedFileManager::StoppedFileManager() {
    process_.setProgram(QCoreApplication::applicationFilePath());
    process_.setArguments({QString::fromLatin1(kStoppedArgument)});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    // Also ends when the child exits, for instance because the name is already taken, instead of
    // using up the whole wait.
    const bool ready = QTest::qWaitFor(
        [&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; },
        kProcessWaitMs);
    if (!ready || process_.readLine() != kReadyLine) {
        return;
    }
    const qint64 pid = process_.processId();
    // Sent only after the ready line, when the child already owns the name. A child stopped
    // earlier might never have registered it.
    kill(static_cast<pid_t>(pid), SIGSTOP);
    // The signal takes effect some time after kill returns, so the state is polled until it reads
    // 'T'.
    stopped_ = QTest::qWaitFor([&] { return ProcessState(pid) == 'T'; }, kProcessWaitMs);
}

StoppedFileManager::~StoppedFileManager() {
    // This sends SIGKILL, which ends even a stopped process. SIGTERM would stay pending until the
    // process was continued.
    process_.kill();
    process_.waitForFinished(kProcessWaitMs);
}

// Returns at once in a normal run. In the child it never returns: it ends the process itself, so
// no test runs there.
void RunAsStoppedFileManagerIfAsked(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], kStoppedArgument) != 0) {
        return;
    }
    QCoreApplication application(argc, argv);
    if (!QDBusConnection::sessionBus().registerService(kService)) {
        std::_Exit(1);
    }
    std::fputs(kReadyLine, stdout);
    // Standard output is a pipe here and therefore buffered. Without the flush the line would stay
    // in the child while exec runs, and the parent would wait in vain.
    std::fflush(stdout);
    application.exec();
    std::_Exit(0);
}

}  // namespace shell_fakes
