/*
 * Copies the left panel's selection into the right panel's folder. It gathers a request from the
 * two lists, refuses what cannot work, lets the preview build the plan and take the options, then
 * runs that plan and shows its summary. The item names are taken from the list before a window
 * opens, and the plan carried out is the one the user saw. The copying and its failure lines run
 * on the walk's worker, while the main window is disabled behind a progress window.
 */
#include "fileops/restore.h"

#include <string>
#include <vector>

#include "app/ids.h"
#include "app/selection.h"
#include "backup/restore_run.h"
#include "backup/restore_texts.h"
#include "fileops/failure_log.h"
#include "fileops/long_call.h"
#include "fileops/path_guards.h"
#include "fileops/progress_window.h"
#include "fileops/read_back_seam.h"
#include "fileops/restore_preview.h"
#include "fileops/selected_items.h"
#include "fileops/summary_lines.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/windows.h"

namespace vireo {
namespace {

constexpr char kTitle[] = "Restaurer vers l'autre panneau";
constexpr char kFromRightPanel[] =
    "La restauration copie ce qui est choisi dans le panneau de gauche (la sauvegarde) vers le "
    "dossier du panneau de droite : choisissez dans le panneau de gauche ce qu'il faut "
    "restaurer.";
constexpr char kLeftShowsDrives[] =
    "Le panneau de gauche montre la liste des lecteurs : ouvrez-y le dossier de la sauvegarde "
    "et choisissez ce qu'il faut restaurer.";
constexpr char kRightShowsDrives[] =
    "Le panneau de droite montre la liste des lecteurs : ouvrez-y le dossier où restaurer.";
constexpr char kNothingChosen[] =
    "Aucun élément n'est choisi dans le panneau de gauche : choisissez les fichiers et dossiers "
    "à restaurer.";
constexpr char kIntoItselfStart[] = "Le dossier du panneau de droite se trouve dans « ";
constexpr char kIntoItselfEnd[] = " » : un dossier ne peut être restauré dans lui-même.";
constexpr char kProgressText[] = "Restauration des fichiers en cours...";

constexpr platform::LogArea kLog = platform::LogArea::Copy;
constexpr char kRestoreFile[] = "restore";
constexpr char kRestoreFolder[] = "read backup folder";
constexpr char kDiffers[] = "the copy read back from the disk differs from the backup";
constexpr char kBlocked[] = "its folder could not be restored";

void Tell(const std::string& text) {
    platform::ShowMessageBox(kTitle, text, platform::MessageIcon::Information);
}

// What cannot be restored, said in French; "" when the request may go to the preview.
std::string RefusalOf(const RestoreRequest& request) {
    // The folders are tested before the items: without a backup folder the item list stays empty
    // too, and the user would be told to choose files instead of to open a folder.
    if (request.backupFolder.empty()) {
        return kLeftShowsDrives;
    }
    if (request.liveFolder.empty()) {
        return kRightShowsDrives;
    }
    if (request.items.empty()) {
        return kNothingChosen;
    }
    // The links and the ".." of both folders are resolved on the disk, which may be slow.
    std::string inside;
    RunLongFileCall([&] {
        for (const std::string& item : request.items) {
            // Both folders end with their separator, so a name can be appended directly. With
            // backup folder "/b/", item "photos" and live folder "/b/photos/old/", the target lies
            // inside the item: the search stops there and the whole request is refused, naming
            // that item.
            if (IsSameOrInside(request.backupFolder + item, request.liveFolder)) {
                inside = item;
                return true;
            }
        }
        return false;
    });
    return inside.empty() ? std::string() : kIntoItselfStart + inside + kIntoItselfEnd;
}

// On the walk's worker, in the plan's order: each failure the summary names leaves its line.
void LogFailure(const backup::RestorePlan& plan, const backup::RestoreItemReport& report) {
    if (report.outcome != backup::RestoreOutcome::Failed) {
        return;
    }
    const std::string source = plan.backupFolder + backup::BackupRelative(plan, report.entry);
    const std::string target = plan.liveFolder + backup::LiveRelative(plan, report.entry);
    // A difference on reading back and a folder that could not be restored have fixed texts, so
    // both are told apart before report.error is taken as the reason.
    if (report.differs) {
        Refused(kDiffers, kLog, kRestoreFile, source, target);
    } else if (report.blockedBy) {
        Refused(kBlocked, kLog, kRestoreFile, source, target);
    } else {
        Succeeded(report.error, kLog, kRestoreFile, source, target);
    }
}

backup::RestoreSummary RunChosenRestore(const backup::RestorePlan& plan,
                                        const backup::RestoreOptions& options) {
    // Folders the planning could not read are logged from the plan itself, before the walk starts,
    // so their lines come ahead of those LogFailure writes.
    for (const backup::PlanFailure& failure : plan.unreadable) {
        Succeeded(failure.error, kLog, kRestoreFolder, plan.backupFolder + failure.relative);
    }
    CurrentProgressWindow = ShowProgressWindow(kProgressText);
    platform::SetWindowEnabled(ids::kMainWindow, false);
    backup::RestoreSummary summary;
    // The caller's options are const; the copy keeps the chosen rule, check and moment, and adds
    // only the hook.
    backup::RestoreOptions checked = options;
    checked.beforeReadBack = ReadBackHookForCopies();
    RunWalk([&] {
        // The worker fills summary through a reference to this function's local, so RunWalk must
        // not return before the walk is over.
        summary = backup::RunRestore(plan, checked, [&](const backup::RestoreItemReport& report) {
            LogFailure(plan, report);
        });
    });
    CloseProgressWindow(CurrentProgressWindow);
    platform::SetWindowEnabled(ids::kMainWindow, true);
    return summary;
}

}  // namespace

void RestoreToOtherPanel(PanelPair panel) {
    if (panel != kLeftPanel) {
        Tell(kFromRightPanel);
        return;
    }
    // The preview, the busy window and the summary take the focus; the control that had it
    // gets it back, so that the next key acts where the user was.
    const int focused = platform::FocusedControl();
    RestoreRequest request;
    request.backupFolder = PanelFolder(kLeftPanel.list);
    request.liveFolder = PanelFolder(kRightPanel.list);
    // A panel showing the drives gives an empty folder, under which no item path can be built;
    // RefusalOf then reports the folder.
    if (!request.backupFolder.empty()) {
        for (const WalkItem& item : SelectedItems(kLeftPanel.list, request.backupFolder)) {
            request.items.push_back(item.name);
        }
    }
    if (const std::string refusal = RefusalOf(request); !refusal.empty()) {
        Tell(refusal);
        platform::FocusControl(focused);
        return;
    }
    const std::optional<RestoreChoice> choice = AskRestoreChoice(request);
    // Empty when the user cancelled or the preview window could not be opened; nothing has been
    // copied by then.
    if (!choice) {
        platform::FocusControl(focused);
        return;
    }
    const backup::RestoreSummary summary = RunChosenRestore(choice->plan, choice->options);
    platform::FocusControl(focused);
    // A flush error is enough for the warning icon: with no failures but a flushError of 5, clean
    // is false.
    const bool clean = summary.failures.empty() && summary.flushError == 0;
    platform::ShowMessageBox(
        backup::SummaryTitle(summary), SummaryForMessage(backup::SummaryText(summary)),
        clean ? platform::MessageIcon::Information : platform::MessageIcon::Warning);
}

}  // namespace vireo
