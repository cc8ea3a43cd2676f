#include "fileops/long_call.h"

#include "platform/toolkit.h"

namespace vireo {

bool RunLongFileCall(const std::function<bool()>& call) {
    bool result = false;
    platform::RunWithUiAlive([&] { result = call(); });
    return result;
}

int RunLongErrorCall(const std::function<int()>& call) {
    int error = 0;
    platform::RunWithUiAlive([&] { error = call(); });
    return error;
}

void RunWalk(const std::function<void()>& walk) {
    platform::RunWithUiAlive(walk);
}

int ShowWalkMessage(const std::string& title, const std::string& text, platform::MessageIcon icon,
                    platform::MessageButtons buttons) {
    int answer = platform::kAnswerOk;
    // The texts live on the waiting worker's stack until the step has returned.
    platform::RunOnUiThread([&] { answer = platform::ShowMessageBox(title, text, icon, buttons); });
    return answer;
}

}  // namespace vireo
