// The one way the file operations make file-system calls that may take a while, and how a walk
// of such calls over many items talks to the user.
#pragma once

#include <functional>
#include <string>

#include "platform/dialogs.h"

namespace vireo {

// Runs `call` on a worker thread and returns its result. Meanwhile windows keep repainting and
// the progress window's busy bar keeps moving, but no input and no program event is handled,
// so the operation stays one uninterrupted step of its command. Inside a walk, runs `call` on
// the walk's worker at once.
bool RunLongFileCall(const std::function<bool()>& call);
// The same for a service that tells why it failed (0, or the system's error number).
int RunLongErrorCall(const std::function<int()>& call);

// Runs `walk`, a file operation's whole walk over its items, on one worker thread in a single
// hand-off, with the user-interface thread alive as for RunLongFileCall. What the walk reads
// (its items, folders, the drive list) is fixed before it starts and owned by the caller, who
// waits; the walk touches no window, control or program-wide value: it reaches the user only
// through ShowWalkMessage.
void RunWalk(const std::function<void()>& walk);

// A message box shown on the user-interface thread, the walk waiting for its answer, so that
// the messages come in walk order and each before the next item is touched. Outside a walk,
// simply the message box.
int ShowWalkMessage(const std::string& title, const std::string& text, platform::MessageIcon icon,
                    platform::MessageButtons buttons = platform::MessageButtons::Ok);

}  // namespace vireo
