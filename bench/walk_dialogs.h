// Answers the toolkit's real dialogs of a walk as a user does, on the screen: the folder
// chooser by typing the target's path and Enter, the confirmation and the completion message
// by a click on their button. Qt only; elsewhere the scripted responder answers.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace walk_bench {

class RealDialogs {
public:
    // `target`: what the folder chooser is given. `onAnswer` runs once the chooser or the
    // confirmation is answered, `onMessage` when the first message after that comes up.
    RealDialogs(std::string target, std::function<void()> onAnswer,
                std::function<void()> onMessage);
    ~RealDialogs();
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;

    // When the chooser or the confirmation was answered; false before.
    bool Answered(std::chrono::steady_clock::time_point& when) const;
    // When the first message after the answer came up (copy and move end on one).
    bool MessageShown(std::chrono::steady_clock::time_point& when) const;
    // Titles and texts of the message boxes, as "title|text", in order.
    const std::vector<std::string>& Messages() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace walk_bench
