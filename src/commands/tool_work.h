// The backup tools' part in the main loop: their results taken up and the compare kept on the
// folders shown, after each event, and their work stopped when the program ends.
#pragma once

namespace vireo {

// After each event: takes any result still waiting (a nested loop, the About window's, may
// have dropped the event that told of it) and compares anew when a panel shows another folder.
void FollowBackupTools();
// Closes the tools' windows and stops their work, waiting for their threads.
void EndBackupTools();

}  // namespace vireo
