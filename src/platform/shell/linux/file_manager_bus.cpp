#include "platform/shell/linux/file_manager_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>

#include "platform/shell/linux/default_handler.h"
#include "platform/toolkit.h"

namespace platform::shell {
namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kObjectPath = QStringLiteral("/org/freedesktop/FileManager1");

// Long enough for the bus to start a file manager that is only activatable; the call waits on a
// worker thread so the windows keep repainting meanwhile.
constexpr int kReplyTimeoutMs = 8000;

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

}  // namespace

bool AskFileManager(const QString& method, const std::string& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !HasFileManager(bus)) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObjectPath, kService, method);
    // An empty startup id: the program has no startup notification of its own to hand on.
    // The address is plain ASCII: every byte of the path outside it is percent-encoded.
    call << QStringList{QString::fromStdString(FileUri(path))} << QString();
    QDBusMessage reply;
    RunWithUiAlive([&] { reply = bus.call(call, QDBus::Block, kReplyTimeoutMs); });
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace platform::shell
