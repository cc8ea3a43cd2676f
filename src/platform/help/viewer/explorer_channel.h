// The viewer's end of its socket to the explorer (see viewer_protocol.h).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QSocketNotifier;

namespace platform::help {

class HelpWindow;

class ExplorerChannel : public QObject {
    Q_OBJECT

public:
    // Takes over descriptor `channel`.
    ExplorerChannel(int channel, HelpWindow* window);
    ~ExplorerChannel() override;
    ExplorerChannel(const ExplorerChannel&) = delete;
    ExplorerChannel& operator=(const ExplorerChannel&) = delete;

    // Tells the explorer that the window is shown.
    void ReportShown();

signals:
    // The explorer's end closed.
    void ExplorerGone();

private:
    void ReadRequests();
    void Close();

    int channel_;
    QSocketNotifier* notifier_;
    QPointer<HelpWindow> window_;
    QByteArray pending_;
};

// Brings the window out of the task bar and forward, on the default topic; a window the user
// made large stays large.
void BringForward(HelpWindow& window);

}  // namespace platform::help
