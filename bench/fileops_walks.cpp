/*
 * Times the program's own copy, move, delete and recycle commands on 20,000 selected files against
 * a command-line tool doing the same job. A table describes the walks; CompareWalks turns each one
 * it runs into two Sides working on the same folders and hands them to Compare. One main window
 * serves all walks, and it has to exist before the lists in its panels are filled. Untimed steps
 * around each run restore the selection from an untouched pristine folder and clear away the
 * results.
 */
#include "fileops_walks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/state.h"
#include "commands/panel_events.h"
#include "commands/view_selection.h"
#include "fileops/copy.h"
#include "fileops/delete_recycle.h"
#include "fileops/move.h"
#include "fileops_timing.h"
#include "perf_switch.h"
#include "platform/filelist.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "support/scripted_dialogs.h"
#include "ui/main_window.h"

namespace fileops_bench {
namespace {

constexpr int kSelectedFiles = 20000;
constexpr int kFileSize = 4096;

struct Walk {
    const char* name;
    const char* label;
    const char* tool;
    std::vector<std::string> toolCommand;  // the selected files (and the target) are appended
    // True when the command takes the files away, so the selection is copied afresh before each
    // run; a copy leaves them there, and one fill serves all its runs.
    bool consumesSelection;
    // Copy and move: the chooser is answered with the target; the removals: Yes.
    bool choosesTarget;
    // The selected files lie on the memory file system, the target on the disk.
    bool fromMemory;
    void (*command)(vireo::PanelPair);
    // The one message a walk without failures shows.
    std::string message;
};

// Each message is compared as a whole with what the dialogs recorded, so a change of wording in
// the program makes its walk count as failed.
std::vector<Walk> Walks() {
    const std::string moved =
        "Déplacement de fichiers|Le Déplacement des fichiers sélectionnés est terminé";
    return {
        {.name = "copy",
         .label = "copy walk, 20,000 x 4 KiB selected",
         .tool = "cp",
         .toolCommand = {"cp"},
         .consumesSelection = false,
         .choosesTarget = true,
         .fromMemory = false,
         .command = vireo::CopySelection,
         .message = "Copie de fichiers|La copie des fichiers sélectionnés est terminée"},
        {.name = "move",
         .label = "move walk, 20,000 x 4 KiB selected",
         .tool = "mv",
         .toolCommand = {"mv"},
         .consumesSelection = true,
         .choosesTarget = true,
         .fromMemory = false,
         .command = vireo::MoveSelection,
         .message = moved},
        {.name = "move-across",
         .label = "move walk, tmpfs to disk",
         .tool = "mv",
         .toolCommand = {"mv"},
         .consumesSelection = true,
         .choosesTarget = true,
         .fromMemory = true,
         .command = vireo::MoveSelection,
         .message = moved},
        {.name = "delete",
         .label = "delete walk, 20,000 x 4 KiB selected",
         .tool = "rm",
         .toolCommand = {"rm", "-f"},
         .consumesSelection = true,
         .choosesTarget = false,
         .fromMemory = false,
         .command = vireo::AskThenDelete,
         .message = "Confirmez|Voulez-vous réellement supprimer les fichiers sélectionnés ?"},
        {.name = "recycle",
         .label = "recycle walk, 20,000 x 4 KiB selected",
         .tool = "gio trash",
         .toolCommand = {"gio", "trash"},
         .consumesSelection = true,
         .choosesTarget = false,
         .fromMemory = false,
         .command = vireo::AskThenRecycle,
         .message = "Confirmez|Voulez-vous réellement envoyer les fichiers sélectionnés à la "
                    "corbeille ?"},
    };
}

// Runs the walk's command with the dialogs scripted; true when it showed exactly what a walk
// without failures shows.
bool RunCommand(const Walk& walk, const std::string& target) {
    testing_support::ScriptedDialogs dialogs;
    if (walk.choosesTarget) {
        dialogs.AnswerText(target);
    } else {
        dialogs.AnswerYes();
    }
    walk.command(vireo::kLeftPanel);
    // Exactly one message must have come up: an extra one, such as an error about some file, or a
    // missing one makes the vectors differ and the run fail.
    return dialogs.Messages() == std::vector<std::string>{walk.message};
}

// Pads to five digits, so 7 gives fichier00007.dat. The pristine folder and the tools' command
// lines both take their names from here and so agree.
std::string FileName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "fichier%05d.dat", i);
    return name;
}

// The left list shows `folder` with every row selected, as select-all leaves it, and the right
// list shows `right`; everything the toolkit owes them is delivered before the timing starts.
void ShowSelected(const std::string& folder, const std::string& right) {
    platform::SetFileListFolder(vireo::kLeftPanel.list, folder + "/");
    vireo::UpdatePanelLabels(vireo::kLeftPanel);
    platform::SetFileListFolder(vireo::kRightPanel.list, right + "/");
    vireo::UpdatePanelLabels(vireo::kRightPanel);
    vireo::ActivePanel = vireo::kLeftPanel;
    vireo::SelectAllItems(vireo::kLeftPanel);
    platform::ProcessPendingToolkitEvents();
}

}  // namespace

void CompareWalks(const std::string& disk, const std::string& memory, const std::string& only,
                  int runs) {
    const std::string pristine = disk + "/walk-pristine";
    const std::string target = disk + "/walk-target";
    const std::string trash = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";
    std::printf("Preparing %d files of %d bytes in one folder, all selected in the list\n",
                kSelectedFiles, kFileSize);
    mkdir(pristine.c_str(), 0755);
    for (int i = 0; i < kSelectedFiles; ++i) {
        WriteFile(pristine + "/" + FileName(i), kFileSize, static_cast<unsigned>(i));
    }
    vireo::ResetProgramState();
    if (!vireo::CreateMainWindow(pristine + "/", "Banc d'essai")) {
        std::printf("walks: skipped, the main window could not be created\n");
        return;
    }
    // Opened once for all walks, so that connecting to perf falls outside every timed run.
    const PerfSwitch perf;
    for (const Walk& walk : Walks()) {
        // The name is matched whole: "move" does not also run "move-across".
        if (!only.empty() && only != "walks" && only != walk.name) {
            continue;
        }
        if (walk.fromMemory && memory.empty()) {
            std::printf("%s: skipped, no memory file system apart from the disk\n", walk.label);
            continue;
        }
        // The target is on the disk in either case. From memory, a move therefore cannot be a mere
        // rename and has to copy the data and then remove the source.
        const std::string selection = (walk.fromMemory ? memory : disk) + "/walk-selection";
        std::vector<std::string> command = walk.toolCommand;
        for (int i = 0; i < kSelectedFiles; ++i) {
            command.push_back(selection + "/" + FileName(i));
        }
        if (walk.choosesTarget) {
            command.push_back(target + "/");
        }
        const auto fill = [&] {
            // The old folder has to go first: cp -r onto an existing folder would put the copy
            // inside it, as walk-selection/walk-pristine.
            RemoveTree(selection);
            Run({"cp", "-r", pristine, selection});
            Warm(selection);
        };
        // Needed for the copy walk, whose restore never fills the selection.
        fill();
        const auto restore = [&] {
            if (walk.consumesSelection) {
                fill();
            }
            if (walk.choosesTarget) {
                mkdir(target.c_str(), 0755);
            }
        };
        const auto cleanup = [&] {
            RemoveTree(target);
            RemoveTree(trash);
        };
        // These functions hold references to variables of this iteration, so they must not be kept
        // beyond it.
        const Side ours{[&] {
                            restore();
                            // Comes after restore, so that the list is given the complete folder
                            // to select from. Walks without a target show the disk folder on the
                            // right instead.
                            ShowSelected(selection, walk.choosesTarget ? target : disk);
                        },
                        [&] {
                            // Recording covers only the program's command, not the refill or the
                            // tool's side.
                            perf.Say("enable");
                            const bool ok = RunCommand(walk, target + "/");
                            perf.Say("disable");
                            return ok;
                        },
                        cleanup};
        const Side tool{restore, [&] { return Run(command); }, cleanup};
        Compare(walk.label, runs, ours, tool, walk.tool);
        RemoveTree(selection);
    }
    platform::CloseWindowById(ids::kMainWindow);
    RemoveTree(pristine);
}

}  // namespace fileops_bench
