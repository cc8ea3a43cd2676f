/*
 * Puts itself between the program and its dialogs for as long as the object lives: each request
 * goes through Respond, which records it, shows it to the watcher, then takes the oldest queued
 * answer or makes a default one. A queued answer goes to the next request of whatever kind, so
 * tests queue them in the order the dialogs come up.
 */
#include "support/scripted_dialogs.h"

namespace testing_support {

ScriptedDialogs::ScriptedDialogs() {
    platform::SetDialogResponder(
        [this](const platform::DialogRequest& request) { return Respond(request); });
}

ScriptedDialogs::~ScriptedDialogs() {
    // The responder holds `this`, so it is taken out before the object goes.
    platform::SetDialogResponder({});
}

void ScriptedDialogs::AnswerButton(int button) {
    platform::DialogAnswer answer;
    answer.button = button;
    answers_.push_back(answer);
}

void ScriptedDialogs::AnswerText(const std::string& text) {
    platform::DialogAnswer answer;
    answer.text = text;
    answers_.push_back(answer);
}

std::vector<std::string> ScriptedDialogs::Messages() const {
    std::vector<std::string> out;
    for (const auto& request : requests_) {
        if (request.kind == platform::DialogKind::MessageBox) {
            out.push_back(request.title + "|" + request.text);
        }
    }
    return out;
}

platform::DialogAnswer ScriptedDialogs::Respond(const platform::DialogRequest& request) {
    requests_.push_back(request);
    if (watcher_) {
        watcher_(request);
    }
    if (!answers_.empty()) {
        platform::DialogAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    platform::DialogAnswer fallback;
    fallback.button = request.buttons == platform::MessageButtons::YesNo ? platform::kAnswerNo
                                                                         : platform::kAnswerOk;
    return fallback;
}

}  // namespace testing_support
