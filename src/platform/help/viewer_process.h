// The explorer's side of one running help viewer: its process and its end of their socket
// (see viewer/viewer_protocol.h).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::help {

class ViewerProcess {
public:
    // Starts `program` (a full path, run directly: no shell reads any of it) with `arguments`
    // after its name and the viewer's end of a new socket as descriptor 3, and nothing else of
    // the explorer's open files. Nothing when it cannot be started, `error` then saying why.
    static std::unique_ptr<ViewerProcess> Start(const std::string& program,
                                                const std::vector<std::string>& arguments,
                                                int& error);
    // Closes the explorer's end, which tells a viewer still running to end. Its owner keeps it
    // until HasEnded(), so that no ended viewer lingers uncollected, except when the explorer
    // itself is ending.
    ~ViewerProcess();
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    // Blocks for at most `bound` until the viewer answers that its window is shown: 0 then;
    // EPROTO when it answers otherwise, EPIPE when it ends (crashes, exits) first, ETIMEDOUT
    // when it says nothing in time.
    int WaitUntilShown(std::chrono::milliseconds bound);
    // False when the viewer's end is closed (it has ended).
    bool Send(std::string_view request);
    // Ends the viewer at once.
    void Kill();
    // True once the process has ended; collects it.
    bool HasEnded();
    // A descriptor that becomes readable when the process ends, so that its owner can collect
    // it then rather than leave it a zombie; -1 where the system offers none.
    int EndNotice() const { return endNotice_; }

    pid_t Id() const { return id_; }

private:
    ViewerProcess(pid_t id, int channel, int endNotice)
        : id_(id), channel_(channel), endNotice_(endNotice) {}

    pid_t id_;
    int channel_;
    int endNotice_;
    bool collected_ = false;
    std::string answer_;
};

}  // namespace platform::help
