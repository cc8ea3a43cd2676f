// Replaces every dialog with a scripted responder that records what was asked.
#pragma once

#include <deque>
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
    void AnswerText(const QString& text);
    void AnswerYes() { AnswerButton(platform::kAnswerYes); }
    void AnswerNo() { AnswerButton(platform::kAnswerNo); }

    const std::vector<platform::DialogRequest>& Requests() const { return requests_; }
    // Titles and texts of the message boxes, in order, as "title|text".
    std::vector<QString> Messages() const;
    void Clear() { requests_.clear(); }

private:
    platform::DialogAnswer Respond(const platform::DialogRequest& request);

    std::deque<platform::DialogAnswer> answers_;
    std::vector<platform::DialogRequest> requests_;
};

}  // namespace testing_support
