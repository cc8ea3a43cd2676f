// Links of the About window: a program, or an address for the desktop's default handler.
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/qt/address_opener.h"
#include "platform/qt/text.h"
#include "platform/shell.h"
#include "platform/shell/linux/default_handler.h"

namespace platform {
namespace {

bool IsExecutableFile(const QFileInfo& info) {
    return info.isFile() && info.isExecutable();
}

// "https:", "mailto:" and the like; a bare path or word has no scheme.
bool HasUriScheme(const QString& target) {
    const QUrl url(target);
    return url.isValid() && !url.scheme().isEmpty();
}

}  // namespace

bool OpenAddress(const std::string& address) {
    if (const auto& opener = detail::AddressOpenerForTests()) {
        return opener(address);
    }
    const QString target = detail::ToQt(address);
    const QFileInfo info(target);
    // Only an existing executable file is started as a program, with no shell in between, so
    // that no text is ever run as a command line.
    if (IsExecutableFile(info) && QProcess::startDetached(info.absoluteFilePath(), QStringList())) {
        return true;
    }
    if (info.exists()) {
        return shell::LaunchDefaultHandler(shell::FileUri(address));
    }
    if (HasUriScheme(target)) {
        return shell::LaunchDefaultHandler(address);
    }
    return false;
}

}  // namespace platform
