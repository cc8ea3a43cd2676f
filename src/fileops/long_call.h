// The one way the file operations make file-system calls that may take a while, and how a walk
// of such calls over many items talks to the user.
#pragma once

#include <functional>
#include <string>

#include "platform/dialogs.h"
#include "platform/log.h"

namespace vireo {

// Runs `call` on a worker thread and returns its result. Meanwhile windows keep repainting and
// the progress window's busy bar keeps moving, but no input and no program event is handled,
// so the operation stays one uninterrupted step of its command. Inside a walk, runs `call` on
// the walk's worker at once, once the walk's pending moves are complete.
bool RunLongFileCall(const std::function<bool()>& call);
// The same for a service that tells why it failed (0, or the system's error number).
int RunLongErrorCall(const std::function<int()>& call);

// Runs `walk`, a file operation's whole walk over its items, on one worker thread in a single
// hand-off, with the user-interface thread alive as for RunLongFileCall. What the walk reads
// (its items, folders, the drive list) is fixed before it starts and owned by the caller, who
// waits; the walk touches no window, control or program-wide value: it reaches the user only
// through ShowWalkMessage. Its pending moves are complete when it returns.
void RunWalk(const std::function<void()>& walk);

// How a failed move is named in the log: its area and its step ("move file"), a text that
// lives as long as the program.
struct MoveStep {
    platform::LogArea area;
    const char* operation;
};

// Moves the file (or link) `source` to `target`, over an existing target file with `replace`.
// When the move fails, logs `step` on the two paths with its cause, then calls `report`.
// Inside a walk, a move to another volume leaves only the removal of its source pending, so
// that many copies share one flush to the disk: the pending moves are completed before the
// walk's next message box or long call, after some thousands of files or some hundreds of
// MiB, and when the walk ends, and a failure met then is logged and reported at that point,
// still in walk order. A run killed meanwhile leaves the pending sources in place beside their
// complete copies. Outside a walk, the plain move.
void MoveFileInWalk(const std::string& source, const std::string& target, bool replace,
                    const MoveStep& step, std::function<void()> report);
// Completes the walk's pending moves first when `path` is one of their sources, so that the
// walk sees the item as the moves before it left it.
void CompletePendingMoveOf(const std::string& path);

// Whether `target` names an item this walk has put in place, under that name or another that its
// file system takes for the same (names that differ only in case, on FAT, exFAT and every
// Windows volume): no later item of the walk may take its place, since the item there may be the
// only copy left of an earlier one. What stood there before the walk is not the walk's. False
// outside a walk.
bool PlacedByThisWalk(const std::string& target);
// Notes that the walk has just put the item that `target` names in place; MoveFileInWalk and
// MoveFolderTreeError do it themselves.
void NotePlacedByThisWalk(const std::string& target);

// A message box shown on the user-interface thread, the walk waiting for its answer, so that
// the messages come in walk order and each before the next item is touched; the moves before
// it are complete by then. Outside a walk, simply the message box.
int ShowWalkMessage(const std::string& title, const std::string& text, platform::MessageIcon icon,
                    platform::MessageButtons buttons = platform::MessageButtons::Ok);

}  // namespace vireo
