/*
 * Polls a list of steps from a timer, which also fires inside the nested event loops of dialogs.
 * Each act is posted through a zero timer, with the index and deadline moved on first, so polling
 * continues while the act blocks. After a step expires, polls only cancel dialogs.
 */
#include "support/user_script.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

namespace testing_support {
namespace {

constexpr int kStepTimeoutMs = 15000;
constexpr int kPollMs = 10;

}  // namespace

UserScript::UserScript(std::vector<Step> steps, std::function<std::string()> describe)
    : steps_(std::move(steps)), describe_(std::move(describe)), deadline_(kStepTimeoutMs) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(kPollMs);
}

void UserScript::Poll() {
    if (gaveUp_) {
        CancelDialogs();
        return;
    }
    if (Finished() || acting_) {
        return;
    }
    if (deadline_.hasExpired()) {
        const Step& step = steps_[next_];
        ADD_FAILURE() << "never: "
                      << (step.what.empty() ? "step " + std::to_string(next_) : step.what)
                      << (describe_ ? "\n" + describe_() : std::string());
        gaveUp_ = true;
        CancelDialogs();
        return;
    }
    if (!steps_[next_].ready()) {
        return;
    }
    // Keeps later polls from posting this step again before the posted call runs.
    acting_ = true;
    QTimer::singleShot(0, [this] {
        const std::size_t step = next_++;
        deadline_ = QDeadlineTimer(kStepTimeoutMs);
        acting_ = false;
        // Comes last, since it may not return until a dialog closes.
        steps_[step].act();
    });
}

void UserScript::CancelDialogs() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    }
}

}  // namespace testing_support
