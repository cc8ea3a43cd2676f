/*
 * Copies panel items, or one named file, into a destination folder, one item at a time.
 * CopySelection leaves the chooser and the reading of the selection to WalkToChosenDestination,
 * while CopyFileInto builds a one-item walk by hand and passes it to WalkToDestination. Both hand
 * over CopyItem, which picks the folder or the file path, and a false result from either becomes
 * an error message without stopping the walk. The targets noted as placed are shared by the items
 * of a walk, so each target is checked before copying and noted afterwards.
 */
#include "fileops/copy.h"

#include "fileops/destination_chooser.h"
#include "fileops/failure_log.h"
#include "fileops/long_call.h"
#include "fileops/path_guards.h"
#include "fileops/selected_items.h"
#include "platform/filelist.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char kProgressText[] = "Copie des fichiers en cours...";
constexpr char kErrorTitle[] = "Erreur!";
constexpr char kFolderPrefix[] = "Le Dossier ";
constexpr char kFilePrefix[] = "Le Fichier ";
constexpr char kNotCopied[] = "\rn'a pu être copié. Il est peut-être en cours d'utilisation";
constexpr char kDoneTitle[] = "Copie de fichiers";
constexpr char kDone[] = "La copie des fichiers sélectionnés est terminée";
constexpr char kAllFiles[] = "*.*";
constexpr char kReplaceTitle[] = "Copie de fichiers";
constexpr char kReplaceBefore[] = "Le Fichier ";
constexpr char kReplaceMiddle[] = "\rexiste déjà dans ";
constexpr char kReplaceAfter[] = ".\rLe remplacer par celui-ci ?";

constexpr platform::LogArea kLog = platform::LogArea::Copy;
constexpr char kCopyFolder[] = "copy folder";
constexpr char kCopyFile[] = "copy file";

// Each runs on the walk's worker: the long calls below run there at once. A failure is logged
// before its message is shown.
bool CopyFolderItem(const DestinationWalk& walk, const WalkItem& item, const std::string& target) {
    // A drive-list row is a whole drive, and a folder fed into its own tree would never end.
    if (walk.sourceFolder.empty()) {
        return Refused(kRefusedDriveList, kLog, kCopyFolder, item.path, target);
    }
    // With item.path "/a/b" and the destination "/a/b/c/", the target is "/a/b/c/b/", which lies
    // inside the source. Choosing the folder's own parent "/a/" gives "/a/b/", the source itself.
    if (IsSameOrInside(item.path, target)) {
        return Refused(kRefusedIntoItself, kLog, kCopyFolder, item.path, target);
    }
    // Copied into, it would lose what an earlier item of the walk brought there.
    if (PlacedByThisWalk(target)) {
        return Refused(kRefusedPlacedByThisWalk, kLog, kCopyFolder, item.path, target);
    }
    const std::string source = item.path + platform::PathSeparator();
    const int error = RunLongErrorCall([&] {
        return platform::CopyTreeError(source, target, kAllFiles,
                                       platform::kTreeRecurse | platform::kTreeClearAttributes);
    });
    // What arrived of it is the walk's, even when part of it failed.
    NotePlacedByThisWalk(target);
    return Succeeded(error, kLog, kCopyFolder, source, target);
}

bool CopyFileItem(const DestinationWalk& walk, const WalkItem& item, const std::string& target) {
    if (walk.sourceFolder.empty()) {
        return Refused(kRefusedDriveList, kLog, kCopyFile, item.path, target);
    }
    // A copy replaces what stood there before the walk, never what the walk brought.
    if (PlacedByThisWalk(target)) {
        return Refused(kRefusedPlacedByThisWalk, kLog, kCopyFile, item.path, target);
    }
    const int error =
        RunLongErrorCall([&] { return platform::CopyOneFileError(item.path, target); });
    // Noted only on success, unlike a folder: a failed copy leaves the target open to a later item
    // of the walk.
    if (error == 0) {
        NotePlacedByThisWalk(target);
    }
    return Succeeded(error, kLog, kCopyFile, item.path, target);
}

void ShowNotCopied(const char* prefix, const std::string& name) {
    ShowWalkMessage(kErrorTitle, prefix + name + kNotCopied, platform::MessageIcon::Error);
}

// A folder's target ends with the separator and a file's does not. A row that is neither is passed
// over without a message.
void CopyItem(const DestinationWalk& walk, const WalkItem& item) {
    if (IsFolderItem(item)) {
        const std::string target = walk.destination + item.name + platform::PathSeparator();
        if (!CopyFolderItem(walk, item, target)) {
            ShowNotCopied(kFolderPrefix, item.name);
        }
    } else if (IsFileItem(item)) {
        if (!CopyFileItem(walk, item, walk.destination + item.name)) {
            ShowNotCopied(kFilePrefix, item.name);
        }
    }
}

}  // namespace

void CopySelection(PanelPair panel) {
    WalkToChosenDestination(panel, kProgressText, kDoneTitle, kDone, CopyItem);
}

// For "/a/b.txt" the scan stops at nameStart 3, giving the name "b.txt" and the source folder
// "/a/". A source without any separator leaves the source folder empty, and CopyFileItem then
// refuses it as a drive-list row.
void CopyFileInto(const std::string& source, const std::string& destinationFolder) {
    std::size_t nameStart = source.size();
    while (nameStart > 0 && !platform::IsPathSeparator(source[nameStart - 1])) {
        --nameStart;
    }
    WalkItem item;
    item.name = source.substr(nameStart);
    item.path = source;
    item.state = platform::kItemFile;
    DestinationWalk walk;
    walk.sourceFolder = source.substr(0, source.size() - item.name.size());
    walk.destination = destinationFolder;
    // The call's own result is a fixed true; the kind comes back through this variable. A negative
    // value means there is nothing to replace, so the question is skipped.
    long long existing = -1;
    RunLongFileCall([&] {
        existing = platform::PathKind(destinationFolder + item.name);
        return true;
    });
    // Any answer but yes ends here, before a progress window or a completion message appears.
    if (existing >= 0 &&
        platform::ShowMessageBox(
            kReplaceTitle,
            kReplaceBefore + item.name + kReplaceMiddle + destinationFolder + kReplaceAfter,
            platform::MessageIcon::Question,
            platform::MessageButtons::YesNo) != platform::kAnswerYes) {
        return;
    }
    WalkToDestination(walk, {item}, kProgressText, kDoneTitle, kDone, CopyItem);
}

}  // namespace vireo
