#include "fileops/long_call.h"

#include "fileops/failure_log.h"
#include "platform/files.h"
#include "platform/toolkit.h"

namespace vireo {
namespace {

// The moves of the walk that runs on this thread, while it runs.
thread_local platform::MoveBatch* tWalkMoves = nullptr;

void CompletePendingMoves() {
    if (tWalkMoves != nullptr) {
        tWalkMoves->Flush();
    }
}

}  // namespace

bool RunLongFileCall(const std::function<bool()>& call) {
    CompletePendingMoves();
    bool result = false;
    platform::RunWithUiAlive([&] { result = call(); });
    return result;
}

int RunLongErrorCall(const std::function<int()>& call) {
    CompletePendingMoves();
    int error = 0;
    platform::RunWithUiAlive([&] { error = call(); });
    return error;
}

void RunWalk(const std::function<void()>& walk) {
    platform::RunWithUiAlive([&] {
        platform::MoveBatch moves;
        platform::MoveBatch* const outer = tWalkMoves;
        tWalkMoves = &moves;
        walk();
        moves.Flush();
        tWalkMoves = outer;
    });
}

void MoveFileInWalk(const std::string& source, const std::string& target, bool replace,
                    const MoveStep& step, std::function<void()> report) {
    // Logged the moment the failure is known, just before its message.
    auto failed = [step, source, target, report = std::move(report)](int error) {
        Succeeded(error, step.area, step.operation, source, target);
        report();
    };
    int error = 0;
    if (tWalkMoves != nullptr) {
        error = tWalkMoves->Move(source, target, replace, failed);
    } else {
        error = RunLongErrorCall([&] {
            return replace ? platform::MovePathReplacingError(source, target)
                           : platform::MovePathError(source, target);
        });
    }
    if (error != 0 && error != platform::MoveBatch::kPending) {
        failed(error);
    }
}

void CompletePendingMoveOf(const std::string& path) {
    if (tWalkMoves != nullptr && tWalkMoves->Holds(path)) {
        tWalkMoves->Flush();
    }
}

int ShowWalkMessage(const std::string& title, const std::string& text, platform::MessageIcon icon,
                    platform::MessageButtons buttons) {
    // Every item before the message is complete, and its own failure shown first.
    CompletePendingMoves();
    int answer = platform::kAnswerOk;
    // The texts live on the waiting worker's stack until the step has returned.
    platform::RunOnUiThread([&] { answer = platform::ShowMessageBox(title, text, icon, buttons); });
    return answer;
}

}  // namespace vireo
