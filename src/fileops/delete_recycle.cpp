/*
 * Deletes the selected items of a panel or sends them to the recycle bin, after a confirmation.
 * The AskThen functions go through AskThenRemove, which asks, sets the status text and calls
 * DeleteSelection or RecycleSelection. Those two share WalkSelection: it takes a snapshot of the
 * panel, then runs DeleteItem or RecycleItem on the walk's worker for each item in turn. Every
 * item passes IsRemovable before anything is touched, and one that is refused or fails gets its
 * message while the walk goes on to the next.
 */
#include "fileops/delete_recycle.h"

#include <vector>

#include "app/ids.h"
#include "fileops/failure_log.h"
#include "fileops/long_call.h"
#include "fileops/path_guards.h"
#include "fileops/progress_window.h"
#include "fileops/selected_items.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/statusbar.h"

namespace vireo {
namespace {

constexpr char kConfirmTitle[] = "Confirmez";
constexpr char kAskDeleteAll[] =
    "Voulez-vous réellement supprimer tous les fichiers sélectionnés ?";
constexpr char kAskDelete[] = "Voulez-vous réellement supprimer les fichiers sélectionnés ?";
constexpr char kAskRecycleAll[] =
    "Voulez-vous réellement envoyer tous les fichiers sélectionnés à la corbeille ?";
constexpr char kAskRecycle[] =
    "Voulez-vous réellement envoyer les fichiers sélectionnés à la corbeille ?";
constexpr char kDeleteStatus[] = "Suppression de fichiers en cours...";
constexpr char kRecycleStatus[] = "Envoi de fichiers à la corbeille";
constexpr char kDeleteProgress[] = "Suppression de fichiers en cours...";
constexpr char kRecycleProgress[] = "Envoi de fichiers à la corbeille...";
constexpr char kErrorTitle[] = "Erreur!";
constexpr char kFolderPrefix[] = "Le Dossier ";
constexpr char kFilePrefix[] = "Le Fichier ";
constexpr char kNotRemoved[] = "\rn'a pu être supprimé. Il est peut-être en cours d'utilisation";
constexpr char kAllFiles[] = "*.*";
constexpr int kStatusField = 2;
constexpr platform::LogArea kDeleteLog = platform::LogArea::Delete;
constexpr platform::LogArea kRecycleLog = platform::LogArea::Recycle;
constexpr char kDeleteFolder[] = "delete folder";
constexpr char kDeleteFile[] = "delete file";
constexpr char kRecycle[] = "send to the trash";

// What every item of a removal walk shares, fixed before the walk begins.
struct RemovalWalk {
    std::string folder;  // the panel's folder; "" for the drive list
    // Compared with each item's path in IsRemovable, to recognize a drive mounted under an
    // ordinary folder.
    std::vector<std::string> driveRoots;
    std::vector<WalkItem> items;
};

// Reads the panel once, before the progress window opens. The visits work from this copy, so a
// list that changes while items disappear does not alter what is removed.
RemovalWalk TakeRemovalWalk(PanelPair panel) {
    RemovalWalk walk;
    walk.folder = PanelFolder(panel.list);
    walk.driveRoots = platform::DriveRoots();
    walk.items = SelectedItems(panel.list, walk.folder);
    return walk;
}

// From here on, on the walk's worker.
void ShowNotRemoved(const std::string& text) {
    // The deletions pass a prefix and the name, the recycling the bare name; the ending is the
    // same for both.
    ShowWalkMessage(kErrorTitle, text + kNotRemoved, platform::MessageIcon::Error);
}

// A drive-list row or a mount point is a whole drive; its content is never removed. A file
// row reaches no further than its own name. The refusal is logged.
bool IsRemovable(const RemovalWalk& walk, const WalkItem& item, platform::LogArea area,
                 const char* operation) {
    if (walk.folder.empty()) {
        return Refused(kRefusedDriveList, area, operation, item.path);
    }
    const bool wholeDrive = IsFolderItem(item) ? IsDriveRoot(item.path, walk.driveRoots)
                                               : IsDriveRootByName(item.path, walk.driveRoots);
    // Refused logs and returns false, so an ordinary item gives true with nothing logged and a
    // whole drive gives false with its line in the log.
    return !wholeDrive || Refused(kRefusedWholeDrive, area, operation, item.path);
}

bool FolderDeleted(const RemovalWalk& walk, const WalkItem& item) {
    if (!IsRemovable(walk, item, kDeleteLog, kDeleteFolder)) {
        return false;
    }
    // One error number stands for the whole tree: anything but 0 reports the folder as not
    // removed, however much of its content went before the failure.
    const int error = RunLongErrorCall([&] {
        return platform::DeleteTreeError(item.path, kAllFiles,
                                         platform::kTreeRecurse | platform::kTreeClearAttributes);
    });
    return Succeeded(error, kDeleteLog, kDeleteFolder, item.path);
}

bool FileDeleted(const RemovalWalk& walk, const WalkItem& item) {
    if (!IsRemovable(walk, item, kDeleteLog, kDeleteFile)) {
        return false;
    }
    const int error =
        RunLongErrorCall([&] { return platform::DeleteOneFileError(item.path, true); });
    return Succeeded(error, kDeleteLog, kDeleteFile, item.path);
}

// A row that is neither a folder nor a file is left alone, without a message.
void DeleteItem(const RemovalWalk& walk, const WalkItem& item) {
    if (IsFolderItem(item)) {
        if (!FolderDeleted(walk, item)) {
            ShowNotRemoved(kFolderPrefix + item.name);
        }
    } else if (IsFileItem(item)) {
        if (!FileDeleted(walk, item)) {
            ShowNotRemoved(kFilePrefix + item.name);
        }
    }
}

// Folders and files take the same call here, so the message names the item without saying which it
// is. The && matters: a refused item must never reach RecyclePathError, and its refusal is already
// logged by then.
void RecycleItem(const RemovalWalk& walk, const WalkItem& item) {
    const bool recycled = IsRemovable(walk, item, kRecycleLog, kRecycle) &&
                          Succeeded(RecyclePathError(item.path), kRecycleLog, kRecycle, item.path);
    if (!recycled) {
        ShowNotRemoved(item.name);
    }
}

// The progress window around one walk over the selection, the visits on the walk's worker.
void WalkSelection(PanelPair panel, const char* progressText,
                   void (*visit)(const RemovalWalk&, const WalkItem&)) {
    // Must outlive the walk, since the lambda below holds it by reference and the visits read it
    // on the worker.
    const RemovalWalk walk = TakeRemovalWalk(panel);
    CurrentProgressWindow = ShowProgressWindow(progressText);
    RunWalk([&] {
        for (const WalkItem& item : walk.items) {
            visit(walk, item);
        }
    });
    CloseProgressWindow(CurrentProgressWindow);
}

// `removal` asks nothing itself, so this question is the only one between the command and the loss
// of the files.
void AskThenRemove(PanelPair panel, const char* question, const char* status,
                   void (*removal)(PanelPair)) {
    // The question, the busy window and the walk's messages take the focus; the control that
    // had it gets it back, so that the next key acts where the user was.
    const int focused = platform::FocusedControl();
    const int answer = platform::ShowMessageBox(
        kConfirmTitle, question, platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    // Only an explicit yes starts the removal; any other answer falls through to the clean-up
    // below.
    if (answer == platform::kAnswerYes) {
        platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField, status,
                                     platform::kFieldRaised);
        removal(panel);
    }
    // Runs on both paths: after a refusal it clears a field this command never set.
    platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField, std::string(),
                                 platform::kFieldRaised);
    // Comes last, once the walk's windows are closed and can no longer take the focus away.
    platform::FocusControl(focused);
}

}  // namespace

// Removes exactly what AskThenDelete removes, the selected items; only the wording of the question
// differs.
void AskThenDeleteAll(PanelPair panel) {
    AskThenRemove(panel, kAskDeleteAll, kDeleteStatus, DeleteSelection);
}

void AskThenDelete(PanelPair panel) {
    AskThenRemove(panel, kAskDelete, kDeleteStatus, DeleteSelection);
}

void AskThenRecycleAll(PanelPair panel) {
    AskThenRemove(panel, kAskRecycleAll, kRecycleStatus, RecycleSelection);
}

void AskThenRecycle(PanelPair panel) {
    AskThenRemove(panel, kAskRecycle, kRecycleStatus, RecycleSelection);
}

// Starts at once without a confirmation, so a caller other than AskThenRemove has to ask first.
void DeleteSelection(PanelPair panel) {
    WalkSelection(panel, kDeleteProgress, DeleteItem);
}

void RecycleSelection(PanelPair panel) {
    WalkSelection(panel, kRecycleProgress, RecycleItem);
}

// Makes none of the IsRemovable checks and writes no log line; RecycleItem does both around it. A
// direct caller has to decide for itself whether the path may go.
int RecyclePathError(const std::string& path) {
    return RunLongErrorCall([&] { return platform::TrashPathError(path); });
}

// Drops the error number, so a caller that must log or explain a failure needs RecyclePathError
// instead.
bool RecyclePath(const std::string& path) {
    return RecyclePathError(path) == 0;
}

}  // namespace vireo
