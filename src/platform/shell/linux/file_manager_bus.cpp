#include "platform/shell/linux/file_manager_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>

#include "platform/shell/linux/default_handler.h"
#include "platform/toolkit.h"

namespace platform::shell {
namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kObjectPath = QStringLiteral("/org/freedesktop/FileManager1");
// Every D-Bus connection answers this itself, whatever objects it offers.
const QString kPeerInterface = QStringLiteral("org.freedesktop.DBus.Peer");

// Long enough for the bus to start a file manager that is only activatable; the call waits on a
// worker thread so the windows keep repainting meanwhile.
constexpr int kReplyTimeoutMs = 8000;

// Only touched on the UI thread.
int gInFlight = 0;

bool HasFileManager(const QDBusConnection& bus) {
    QDBusConnectionInterface* daemon = bus.interface();
    if (daemon == nullptr) {
        return false;
    }
    if (daemon->isServiceRegistered(kService).value()) {
        return true;
    }
    return daemon->activatableServiceNames().value().contains(kService);
}

QDBusMessage Request(const QString& method, const std::string& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObjectPath, kService, method);
    // An empty startup id: the program has no startup notification of its own to hand on.
    // The address is plain ASCII: every byte of the path outside it is percent-encoded.
    call << QStringList{QString::fromStdString(FileUri(path))} << QString();
    return call;
}

// No answer in time, or a connection lost on the way, leaves open whether the file manager
// will still act on the request.
bool SaidNo(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
        case QDBusError::Disconnected:
            return false;
        default:
            return true;
    }
}

void WhenAnswered(const QDBusPendingCall& call,
                  std::function<void(const QDBusPendingCall&)> answered) {
    ++gInFlight;
    auto* watcher = new QDBusPendingCallWatcher(call, QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         answered(*finished);
                         --gInFlight;
                     });
}

}  // namespace

bool AskFileManager(const QString& method, const std::string& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage reply;
    RunWithUiAlive([&] {
        if (HasFileManager(bus)) {
            reply = bus.call(Request(method, path), QDBus::Block, kReplyTimeoutMs);
        }
    });
    return reply.type() == QDBusMessage::ReplyMessage;
}

void AskFileManagerWithoutWaiting(const QString& method, const std::string& path, int boundMs,
                                  std::function<void(FileManagerOutcome)> done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(FileManagerOutcome::NotThere);
        return;
    }
    // The bus answers at once when no file manager has the name and none can be started.
    const QDBusMessage ping =
        QDBusMessage::createMethodCall(kService, kObjectPath, kPeerInterface, "Ping");
    WhenAnswered(bus.asyncCall(ping, boundMs), [bus, method, path,
                                                done](const QDBusPendingCall& pinged) mutable {
        if (pinged.isError()) {
            done(FileManagerOutcome::NotThere);
            return;
        }
        WhenAnswered(bus.asyncCall(Request(method, path)), [done](const QDBusPendingCall& answer) {
            done(answer.isError() && SaidNo(answer.error()) ? FileManagerOutcome::Refused
                                                            : FileManagerOutcome::Took);
        });
    });
}

int FileManagerRequestsInFlight() {
    return gInFlight;
}

}  // namespace platform::shell
