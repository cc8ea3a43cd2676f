// Replaces every dialog with a scripted responder that records what was asked.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace testing_support {

class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Answers, taken in order; when none is left a message box answers OK (or No for a Yes/No
    // question) and choosers and requesters are cancelled.
    void AnswerButton(int button);
    void AnswerText(const std::string& text);
    void AnswerYes() { AnswerButton(platform::kAnswerYes); }
    void AnswerNo() { AnswerButton(platform::kAnswerNo); }

    // Called for every dialog before it is answered, to look at the program's state there.
    void WatchEachRequest(std::function<void(const platform::DialogRequest&)> watcher) {
        watcher_ = std::move(watcher);
    }

    const std::vector<platform::DialogRequest>& Requests() const { return requests_; }
    // Titles and texts of the message boxes, in order, as "title|text".
    std::vector<std::string> Messages() const;
    void Clear() { requests_.clear(); }

private:
    platform::DialogAnswer Respond(const platform::DialogRequest& request);

    std::deque<platform::DialogAnswer> answers_;
    std::vector<platform::DialogRequest> requests_;
    std::function<void(const platform::DialogRequest&)> watcher_;
};

}  // namespace testing_support
