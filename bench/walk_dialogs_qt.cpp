/*
 * Plays the user for real modal dialogs and takes the times a walk is measured by. A timer polls
 * for the active modal widget; a message box or file chooser seen there is answered after a short
 * look with simulated clicks or keys. Pressing Yes or accepting the chooser stamps the answer, and
 * the first message box seen after that stamps the message. All of it runs from the event loop, so
 * nothing is answered while that loop is blocked.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "bench/walk_dialogs.h"
#include "platform/qt/text.h"

namespace walk_bench {

using Clock = std::chrono::steady_clock;

// A user looks at a dialog for a moment before answering it.
constexpr int kLookMs = 200;
// A box is noticed up to about 10 ms after it appears, so messageAt can lag by that much.
constexpr int kPollMs = 10;

struct RealDialogs::State {
    std::string target;
    std::function<void()> onAnswer;
    std::function<void()> onMessage;
    QTimer poll;
    // Becomes null when the dialog dies, so a later dialog at the same address still counts as
    // new.
    QPointer<QWidget> handled;
    bool answered = false;
    bool messageShown = false;
    Clock::time_point answeredAt;
    Clock::time_point messageAt;
    std::vector<std::string> messages;

    void Answer() {
        answered = true;
        answeredAt = Clock::now();
        onAnswer();
    }

    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        // The 200 ms look spans about 20 polls; without the handled test each would queue another
        // answer.
        if (modal == nullptr || modal == handled || !modal->isVisible()) {
            return;
        }
        handled = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (answered && !messageShown) {
                messageShown = true;
                messageAt = Clock::now();
                onMessage();
            }
            messages.push_back(platform::detail::FromQt(box->windowTitle()) + "|" +
                               platform::detail::FromQt(box->text()));
            QPointer<QMessageBox> shown(box);
            QTimer::singleShot(kLookMs, [this, shown] {
                if (shown.isNull()) {
                    return;
                }
                QAbstractButton* button = shown->button(QMessageBox::Yes);
                if (button == nullptr) {
                    button = shown->button(QMessageBox::Ok);
                }
                if (button != nullptr) {
                    // Read before the click, which may close and destroy the box.
                    const bool asks = shown->button(QMessageBox::Yes) != nullptr;
                    QTest::mouseClick(button, Qt::LeftButton);
                    if (asks && !answered) {
                        Answer();
                    }
                }
            });
            return;
        }
        if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            QPointer<QFileDialog> shown(chooser);
            QTimer::singleShot(kLookMs, [this, shown] {
                if (shown.isNull()) {
                    return;
                }
                // A chooser without this field is left unanswered and, being handled already, is
                // not tried again.
                auto* field = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (field == nullptr) {
                    return;
                }
                // The walk begins as soon as the chooser has taken the answer.
                QObject::connect(shown, &QDialog::accepted, [this] { Answer(); });
                field->setFocus();
                // The typed target then replaces any preset name instead of joining it.
                field->selectAll();
                QTest::keyClicks(field, platform::detail::ToQt(target));
                QTest::keyClick(field, Qt::Key_Return);
            });
        }
    }
};

RealDialogs::RealDialogs(std::string target, std::function<void()> onAnswer,
                         std::function<void()> onMessage)
    : state_(std::make_unique<State>()) {
    state_->target = std::move(target);
    state_->onAnswer = std::move(onAnswer);
    state_->onMessage = std::move(onMessage);
    // The timer is part of the state, so it cannot fire on a destroyed one.
    QObject::connect(&state_->poll, &QTimer::timeout, [state = state_.get()] { state->Look(); });
    state_->poll.start(kPollMs);
}

RealDialogs::~RealDialogs() = default;

// The time means something only when the result is true.
bool RealDialogs::Answered(Clock::time_point& when) const {
    when = state_->answeredAt;
    return state_->answered;
}

bool RealDialogs::MessageShown(Clock::time_point& when) const {
    when = state_->messageAt;
    return state_->messageShown;
}

const std::vector<std::string>& RealDialogs::Messages() const {
    return state_->messages;
}

}  // namespace walk_bench
