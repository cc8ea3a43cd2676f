// A user at the screen while the dialogs' own loops run (Qt tests): each step waits until its
// condition holds, then acts through a posted call, so that an act which opens a nested dialog
// does not hold up the steps after it. A step that waits too long fails the test, naming the
// step and, when given, what `describe` says of the screen; from then on every dialog shown is
// cancelled, so that the loops end.
#pragma once

#include <QDeadlineTimer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class UserScript {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
        std::string what = {};
    };

    explicit UserScript(std::vector<Step> steps, std::function<std::string()> describe = {});
    // Every step has acted.
    bool Finished() const { return next_ == steps_.size(); }
    bool GaveUp() const { return gaveUp_; }

private:
    void Poll();
    void CancelDialogs();

    std::vector<Step> steps_;
    std::function<std::string()> describe_;
    std::size_t next_ = 0;
    bool acting_ = false;
    bool gaveUp_ = false;
    QDeadlineTimer deadline_;
    QTimer timer_;
};

}  // namespace testing_support
