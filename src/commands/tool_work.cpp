/*
 * Runs the tools' steps in a fixed order: finished results are taken before the compare follows
 * the panels.
 */
#include "commands/tool_work.h"

#include "commands/compare_command.h"
#include "commands/search_command.h"
#include "commands/versions_command.h"

namespace vireo {

void FollowBackupTools() {
    TakeComparison();
    TakeFoundVersions();
    TakeSearchIndex();
    FollowComparedPanels();
}

void EndBackupTools() {
    EndFileVersions();
    EndBackupSearch();
    EndComparison();
}

}  // namespace vireo
