// The one way the file operations make a file-system call that may take a while.
#pragma once

#include <functional>

namespace vireo {

// Runs `call` on a worker thread and returns its result. Meanwhile windows keep repainting and
// the progress window's busy bar keeps moving, but no input and no program event is handled,
// so the operation stays one uninterrupted step of its command.
bool RunLongFileCall(const std::function<bool()>& call);

}  // namespace vireo
