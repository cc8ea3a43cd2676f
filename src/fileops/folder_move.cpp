#include "fileops/folder_move.h"

#include "fileops/long_call.h"
#include "platform/files.h"
#include "platform/log.h"

namespace vireo {
namespace {

constexpr char kExistsTitle[] = "DOSSIER EXISTANT";
constexpr char kFolderPrefix[] = "Le dossier ";
constexpr char kExists[] = " existe déjà, voulez-vous le remplacer ?";
constexpr char kErrorTitle[] = "ERREUR";
constexpr char kNotMoved[] = " n'a pu être déplacé.";
constexpr char kAllFiles[] = "*.*";
constexpr unsigned kWholeTree = platform::kTreeRecurse | platform::kTreeClearAttributes;
constexpr char kRemoveMovedSource[] = "remove moved folder";

// One rename is enough, and keeps a large tree from being copied byte by byte, only when
// nothing is there to merge into and no volume boundary lies between.
bool RenameWholeFolder(const std::string& source, const std::string& destination,
                       const std::string& target) {
    if (platform::PathKind(target) != platform::kPathMissing ||
        !platform::SameFileSystem(source, destination)) {
        return false;
    }
    return RunLongFileCall([&] { return platform::MovePath(source, target); });
}

}  // namespace

bool MayMergeInto(const std::string& target, const std::string& name) {
    if (platform::PathKind(target) == platform::kPathMissing) {
        return true;
    }
    return ShowWalkMessage(kExistsTitle, kFolderPrefix + name + kExists,
                           platform::MessageIcon::Question,
                           platform::MessageButtons::YesNo) == platform::kAnswerYes;
}

int MoveFolderTreeError(const std::string& source, const std::string& destination,
                        const std::string& target) {
    if (RenameWholeFolder(source, destination, target)) {
        NotePlacedByThisWalk(target);
        return 0;
    }
    // Only what was copied and is still as it was leaves the source; the rest stays without a
    // message, its cause in the log.
    const std::string sourceFolder = source + platform::PathSeparator();
    int left = 0;
    const int error = RunLongErrorCall([&] {
        return platform::MoveTreeByCopyError(sourceFolder, target, kAllFiles, kWholeTree, &left);
    });
    if (error == 0 && left != 0) {
        platform::LogFailure(platform::LogArea::Move, kRemoveMovedSource, source, left);
    }
    // What arrived of it is the walk's, even when part of it failed.
    NotePlacedByThisWalk(target);
    return error;
}

void ShowFolderNotMoved(const std::string& name) {
    ShowWalkMessage(kErrorTitle, kFolderPrefix + name + kNotMoved, platform::MessageIcon::Error);
}

}  // namespace vireo
