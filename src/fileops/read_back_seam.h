// A test seam of the copies checked on the disk (the verified copy, the restore's check): what
// a device that changed a copy's bytes would do, which no test machine does on its own.
#pragma once

#include <functional>
#include <string>

namespace vireo {

// Called with a path that reaches each checked copy once it is flushed and before it is read
// back, on any copying thread, several at once; empty (the default) for none. Set before the
// command runs.
using ReadBackHook = std::function<void(const std::string& copy)>;
void SetReadBackHookForTests(ReadBackHook hook);
const ReadBackHook& ReadBackHookForCopies();

}  // namespace vireo
