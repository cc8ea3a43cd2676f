// A test seam of the copies checked on the disk (the verified copy, the restore's check): what
// a device that changed a copy's bytes would do, which no test machine does on its own.
#pragma once

#include "platform/restore_files.h"

namespace vireo {

// Called with a path that reaches each checked copy and the range of it about to be read back,
// once that range is flushed, on any copying thread, several at once; empty (the default) for
// none. Set before the command runs.
using ReadBackHook = platform::BeforeReadBack;
void SetReadBackHookForTests(ReadBackHook hook);
const ReadBackHook& ReadBackHookForCopies();

}  // namespace vireo
