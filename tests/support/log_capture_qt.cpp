// The log capture on Qt: a message handler that keeps the lines of the program's categories
// and hands every other message on to the handler it replaced.
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <mutex>

#include "support/log_capture.h"

namespace testing_support {

struct LogCapture::State {
    QtMessageHandler previous = nullptr;
    mutable std::mutex mutex;  // guards lines: the walks log from their worker
    std::vector<std::string> lines;
};

namespace {

std::atomic<LogCapture::State*> active{nullptr};

void Keep(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LogCapture::State* state = active.load();
    const std::string category = context.category != nullptr ? context.category : "";
    if (state == nullptr || !category.starts_with("kv.")) {
        if (state != nullptr && state->previous != nullptr) {
            state->previous(type, context, message);
        }
        return;
    }
    const std::lock_guard lock(state->mutex);
    state->lines.push_back(category + ": " + message.toStdString());
}

}  // namespace

LogCapture::LogCapture() : state_(std::make_unique<State>()) {
    active = state_.get();
    state_->previous = qInstallMessageHandler(Keep);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(state_->previous);
    active = nullptr;
}

std::vector<std::string> LogCapture::Lines() const {
    const std::lock_guard lock(state_->mutex);
    return state_->lines;
}

void LogCapture::Clear() {
    const std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace testing_support
