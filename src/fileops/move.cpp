#include "fileops/move.h"

#include "fileops/destination_chooser.h"
#include "fileops/failure_log.h"
#include "fileops/folder_move.h"
#include "fileops/long_call.h"
#include "fileops/path_guards.h"
#include "fileops/selected_items.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char kProgressText[] = "Déplacement des fichiers en cours...";
constexpr char kErrorTitle[] = "Erreur!";
constexpr char kFilePrefix[] = "Le Fichier ";
constexpr char kFileNotMoved[] = "\rn'a pu être déplacé. Il est peut-être en cours d'utilisation";
constexpr char kDoneTitle[] = "Déplacement de fichiers";
constexpr char kDone[] = "Le Déplacement des fichiers sélectionnés est terminé";

constexpr platform::LogArea kLog = platform::LogArea::Move;
constexpr char kMoveFolder[] = "move folder";
constexpr char kMoveFile[] = "move file";

// Each runs on the walk's worker: the long calls below run there at once. False when the item
// must be reported, its cause logged already; a merge the user declined reports nothing.
bool FolderMoved(const DestinationWalk& walk, const WalkItem& item, const std::string& target) {
    // A drive is never emptied by a move, and a folder is never moved onto or into itself:
    // the delete that follows the copy would take the only copy with it.
    if (walk.sourceFolder.empty()) {
        return Refused(kRefusedDriveList, kLog, kMoveFolder, item.path, target);
    }
    if (IsDriveRoot(item.path, walk.driveRoots)) {
        return Refused(kRefusedWholeDrive, kLog, kMoveFolder, item.path, target);
    }
    if (IsSameOrInside(item.path, target)) {
        return Refused(kRefusedIntoItself, kLog, kMoveFolder, item.path, target);
    }
    // Merged into, it would lose what an earlier item of the walk brought there.
    if (PlacedByThisWalk(target)) {
        return Refused(kRefusedPlacedByThisWalk, kLog, kMoveFolder, item.path, target);
    }
    if (!MayMergeInto(target, item.name)) {
        return true;
    }
    return Succeeded(MoveFolderTreeError(item.path, walk.destination, target), kLog, kMoveFolder,
                     item.path, target);
}

void ShowFileNotMoved(const std::string& name) {
    ShowWalkMessage(kErrorTitle, kFilePrefix + name + kFileNotMoved, platform::MessageIcon::Error);
}

void MoveFileItem(const DestinationWalk& walk, const WalkItem& item) {
    const std::string target = walk.destination + item.name;
    const char* refused = walk.sourceFolder.empty()  ? kRefusedDriveList
                          : PlacedByThisWalk(target) ? kRefusedPlacedByThisWalk
                                                     : nullptr;
    if (refused != nullptr) {
        Refused(refused, kLog, kMoveFile, item.path, target);
        ShowFileNotMoved(item.name);
        return;
    }
    // A move to another volume may fail only when the walk completes it; it reports then.
    MoveFileInWalk(item.path, target, false, {kLog, kMoveFile},
                   [name = item.name] { ShowFileNotMoved(name); });
}

void MoveItem(const DestinationWalk& walk, const WalkItem& item) {
    if (IsFolderItem(item)) {
        const std::string target = walk.destination + item.name + platform::PathSeparator();
        if (!FolderMoved(walk, item, target)) {
            ShowFolderNotMoved(item.name);
        }
    } else if (IsFileItem(item)) {
        MoveFileItem(walk, item);
    }
}

}  // namespace

void MoveSelection(PanelPair panel) {
    WalkToChosenDestination(panel, kProgressText, kDoneTitle, kDone, MoveItem);
}

}  // namespace vireo
