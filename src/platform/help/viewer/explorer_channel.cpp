#include "platform/help/viewer/explorer_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <string_view>

#include "platform/help/viewer/help_browser.h"
#include "platform/help/viewer/help_window.h"
#include "platform/help/viewer/viewer_protocol.h"

namespace platform::help {

namespace {

// A request is one short line; anything longer is no request of the explorer's.
constexpr qsizetype kLongestRequest = 64;

}  // namespace

void BringForward(HelpWindow& window) {
    window.Browser()->ShowDefaultTopic();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

ExplorerChannel::ExplorerChannel(int channel, HelpWindow* window)
    : channel_(channel),
      notifier_(new QSocketNotifier(channel, QSocketNotifier::Read, this)),
      window_(window) {
    // Programs the viewer starts (the browser of an outside link) keep nothing of it.
    fcntl(channel_, F_SETFD, FD_CLOEXEC);
    connect(notifier_, &QSocketNotifier::activated, this, &ExplorerChannel::ReadRequests);
}

ExplorerChannel::~ExplorerChannel() {
    Close();
}

void ExplorerChannel::ReportShown() {
    if (channel_ < 0) {
        return;
    }
    const std::string_view answer(kShownAnswer);
    // One short write on a socket goes whole or not at all; an explorer that is gone is seen
    // by the reading side.
    while (send(channel_, answer.data(), answer.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

void ExplorerChannel::ReadRequests() {
    char buffer[256];
    ssize_t got = 0;
    do {
        got = read(channel_, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        Close();
        emit ExplorerGone();
        return;
    }
    pending_.append(buffer, got);
    qsizetype end = 0;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray request = pending_.left(end + 1);
        pending_.remove(0, end + 1);
        if (request == kShowRequest && window_ != nullptr) {
            BringForward(*window_);
            ReportShown();
        }
    }
    if (pending_.size() > kLongestRequest) {
        pending_.clear();
    }
}

void ExplorerChannel::Close() {
    if (channel_ < 0) {
        return;
    }
    notifier_->setEnabled(false);
    close(channel_);
    channel_ = -1;
}

}  // namespace platform::help
