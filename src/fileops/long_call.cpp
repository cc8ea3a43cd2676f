#include "fileops/long_call.h"

#include "platform/toolkit.h"

namespace vireo {

bool RunLongFileCall(const std::function<bool()>& call) {
    bool result = false;
    platform::RunWithUiAlive([&] { result = call(); });
    return result;
}

}  // namespace vireo
