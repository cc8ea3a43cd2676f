// The window that shows what a restore would do before anything is written: the counts of the
// plan, the live files that are newer than the backup's, the rule for what exists here and the
// check of the copies.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backup/restore_plan.h"
#include "backup/restore_run.h"

namespace vireo {

// What the user asked to restore: names of the backup folder's rows, into the live folder (both
// folders ending with the separator).
struct RestoreRequest {
    std::string backupFolder;
    std::vector<std::string> items;
    std::string liveFolder;
};

// What the user chose once the preview showed the plan.
struct RestoreChoice {
    backup::RestorePlan plan;
    backup::RestoreOptions options;
};

// Opens the preview owned by the main window, which takes no input while it shows (it is
// enabled again when the preview closes); the plan is worked out on a thread of its own
// meanwhile. Returns the plan and the options chosen for
// "Restaurer" (Enter), nothing for "Annuler", Escape or a close request. The window is closed
// when it returns.
std::optional<RestoreChoice> AskRestoreChoice(const RestoreRequest& request);

}  // namespace vireo
