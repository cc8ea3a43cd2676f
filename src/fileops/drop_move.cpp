#include <string>
#include <vector>

#include "app/ids.h"
#include "app/selection.h"
#include "app/state.h"
#include "fileops/failure_log.h"
#include "fileops/folder_move.h"
#include "fileops/long_call.h"
#include "fileops/move.h"
#include "fileops/path_guards.h"
#include "fileops/progress_window.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/statusbar.h"

namespace vireo {
namespace {

constexpr char kProgressText[] = "Déplacement des fichiers en cours...";
constexpr char kExistsTitle[] = "FICHIER EXISTANT";
constexpr char kFilePrefix[] = "Le fichier ";
constexpr char kExists[] = " existe déjà, voulez-vous le remplacer ?";
constexpr char kErrorTitle[] = "ERREUR";
constexpr char kNotMoved[] = " n'a pu être déplacé.";
constexpr int kStatusField = 2;
constexpr platform::LogArea kLog = platform::LogArea::Move;
constexpr char kMoveDroppedFile[] = "move dropped file";
constexpr char kReplaceWithDroppedFile[] = "replace with dropped file";
constexpr char kMoveDroppedFolder[] = "move dropped folder";
constexpr char kLookAtDropped[] = "look at dropped item";
constexpr char kRefusedNotUsable[] =
    "the dropped path is relative or names nothing the system can take";

// What every entry of a drop shares, fixed before the walk begins.
struct DropWalk {
    std::string folder;  // the receiving list's folder; "" for the drive list
    std::vector<std::string> driveRoots;
    std::vector<std::string> entries;
};

// From here on, on the walk's worker.
bool MayReplaceFile(const std::string& name) {
    return ShowWalkMessage(kExistsTitle, kFilePrefix + name + kExists,
                           platform::MessageIcon::Question,
                           platform::MessageButtons::YesNo) == platform::kAnswerYes;
}

void ShowFileNotMoved(const std::string& name) {
    ShowWalkMessage(kErrorTitle, kFilePrefix + name + kNotMoved, platform::MessageIcon::Error);
}

// A replacement the user declined, or a drop onto the item's own place, reports nothing. A
// move to another volume may fail only when the walk completes it; it reports then.
void DropFile(const std::string& source, const std::string& folder, const std::string& name) {
    // The drive list is no folder: a target there would have no folder part.
    if (folder.empty()) {
        Refused(kRefusedDriveList, kLog, kMoveDroppedFile, source);
        ShowFileNotMoved(name);
        return;
    }
    const std::string target = folder + name;
    // Dropped where it already is; replacing it would only lose it.
    if (IsSameItem(source, target)) {
        return;
    }
    // What an earlier entry of the drop brought there may be its only copy: never asked about.
    if (PlacedByThisWalk(target)) {
        Refused(kRefusedPlacedByThisWalk, kLog, kMoveDroppedFile, source, target);
        ShowFileNotMoved(name);
        return;
    }
    const bool replace = platform::PathKind(target) != platform::kPathMissing;
    if (replace && !MayReplaceFile(name)) {
        return;
    }
    const MoveStep step{kLog, replace ? kReplaceWithDroppedFile : kMoveDroppedFile};
    MoveFileInWalk(source, target, replace, step, [name] { ShowFileNotMoved(name); });
}

// False when the entry must be reported, its cause logged already; a merge the user declined,
// or a drop onto the item's own place, reports nothing.
bool FolderDropped(const std::string& source, const std::string& name, const DropWalk& walk) {
    const std::string& folder = walk.folder;
    if (name.empty() || IsDriveRoot(source, walk.driveRoots)) {
        return Refused(kRefusedWholeDrive, kLog, kMoveDroppedFolder, source);
    }
    if (folder.empty()) {
        return Refused(kRefusedDriveList, kLog, kMoveDroppedFolder, source);
    }
    const std::string target = folder + name + platform::PathSeparator();
    if (IsSameItem(source, target)) {
        return true;
    }
    if (IsSameOrInside(source, target)) {
        return Refused(kRefusedIntoItself, kLog, kMoveDroppedFolder, source, target);
    }
    if (PlacedByThisWalk(target)) {
        return Refused(kRefusedPlacedByThisWalk, kLog, kMoveDroppedFolder, source, target);
    }
    if (!MayMergeInto(target, name)) {
        return true;
    }
    return Succeeded(MoveFolderTreeError(source, folder, target), kLog, kMoveDroppedFolder, source,
                     target);
}

void DropFolder(const std::string& dropped, const DropWalk& walk) {
    const std::string source = WithoutTrailingSeparator(dropped);
    const std::string name = LastComponent(source);
    if (!FolderDropped(source, name, walk)) {
        // A dropped drive has no name of its own; its path is the only thing to call it by.
        ShowFolderNotMoved(name.empty() ? source : name);
    }
}

void DropEntry(const std::string& entry, const DropWalk& walk) {
    if (entry.empty()) {
        return;
    }
    // A relative path would be resolved against the working directory and a cut-short one
    // would name another item: neither is what the user dropped.
    if (!platform::IsUsablePath(entry)) {
        Refused(kRefusedNotUsable, kLog, kMoveDroppedFile, entry);
        ShowFileNotMoved(LastComponent(entry));
        return;
    }
    // The same file dropped twice, or a link to it, is found as the first move left it.
    CompletePendingMoveOf(entry);
    const long long kind = platform::PathKind(entry);
    if (kind == platform::kPathFolder) {
        DropFolder(entry, walk);
    } else if (kind != platform::kPathMissing) {
        DropFile(entry, walk.folder, LastComponent(entry));
    } else if (const int error = platform::PathKindError(entry);
               error != 0 && !platform::IsNoSuchItemError(error)) {
        // There, but out of reach (a stick pulled out, a share gone): not moved, and said so.
        Succeeded(error, kLog, kLookAtDropped, entry);
        ShowFileNotMoved(LastComponent(entry));
    }
}

}  // namespace

void DropMove(PanelPair panel) {
    // The questions and messages of the walk take the focus; the control that had it gets it
    // back, so that the next key acts where the user was.
    const int focused = platform::FocusedControl();
    DropWalk walk;
    walk.folder = PanelFolder(panel.list);
    walk.entries = platform::DroppedFiles();
    walk.driveRoots = platform::DriveRoots();
    const std::string progressText = kProgressText;
    CurrentProgressWindow = ShowProgressWindow(progressText);
    platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField, progressText,
                                 platform::kFieldRaised);
    RunWalk([&] {
        for (const std::string& entry : walk.entries) {
            DropEntry(entry, walk);
        }
    });
    CloseProgressWindow(CurrentProgressWindow);
    platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField, std::string(),
                                 platform::kFieldRaised);
    platform::FocusControl(focused);
}

}  // namespace vireo
