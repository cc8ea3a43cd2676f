#include "fileops/long_call.h"

#include "fileops/failure_log.h"
#include "platform/files.h"
#include "platform/toolkit.h"

namespace vireo {
namespace {

// The moves of the walk that runs on this thread, and what it put in place, while it runs.
thread_local platform::MoveBatch* tWalkMoves = nullptr;
thread_local platform::PlacedItems* tWalkPlaced = nullptr;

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
        platform::PlacedItems placed;
        platform::MoveBatch* const outerMoves = tWalkMoves;
        platform::PlacedItems* const outerPlaced = tWalkPlaced;
        tWalkMoves = &moves;
        tWalkPlaced = &placed;
        walk();
        moves.Flush();
        tWalkMoves = outerMoves;
        tWalkPlaced = outerPlaced;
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
        return;
    }
    // A pending move's copy is in place already; should its source fail to go at the flush,
    // the copy goes again and stands for nothing then.
    NotePlacedByThisWalk(target);
}

void CompletePendingMoveOf(const std::string& path) {
    if (tWalkMoves != nullptr && tWalkMoves->Holds(path)) {
        tWalkMoves->Flush();
    }
}

bool PlacedByThisWalk(const std::string& target) {
    return tWalkPlaced != nullptr && tWalkPlaced->Holds(target);
}

void NotePlacedByThisWalk(const std::string& target) {
    if (tWalkPlaced != nullptr) {
        tWalkPlaced->Note(target);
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
