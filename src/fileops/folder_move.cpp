#include "fileops/folder_move.h"

#include "fileops/long_call.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char16_t kExistsTitle[] = u"DOSSIER EXISTANT";
constexpr char16_t kFolderPrefix[] = u"Le dossier ";
constexpr char16_t kExists[] = u" existe déjà, voulez-vous le remplacer ?";
constexpr char16_t kErrorTitle[] = u"ERREUR";
constexpr char16_t kNotMoved[] = u" n'a pu être déplacé.";
constexpr char16_t kAllFiles[] = u"*.*";
constexpr unsigned kWholeTree = platform::kTreeRecurse | platform::kTreeClearAttributes;

// One rename is enough, and keeps a large tree from being copied byte by byte, only when
// nothing is there to merge into and no volume boundary lies between.
bool RenameWholeFolder(const QString& source, const QString& destination, const QString& target) {
    if (platform::PathKind(target) != platform::kPathMissing ||
        !platform::SameFileSystem(source, destination)) {
        return false;
    }
    return RunLongFileCall([&] { return platform::MovePath(source, target); });
}

}  // namespace

bool MayMergeInto(const QString& target, const QString& name) {
    if (platform::PathKind(target) == platform::kPathMissing) {
        return true;
    }
    return platform::ShowMessageBox(
               QString::fromUtf16(kExistsTitle),
               QString::fromUtf16(kFolderPrefix) + name + QString::fromUtf16(kExists),
               platform::MessageIcon::Question,
               platform::MessageButtons::YesNo) == platform::kAnswerYes;
}

bool MoveFolderTree(const QString& source, const QString& destination, const QString& target) {
    if (RenameWholeFolder(source, destination, target)) {
        return true;
    }
    const QString sourceFolder = source + platform::PathSeparator();
    if (!RunLongFileCall([&] {
            return platform::CopyTree(sourceFolder, target, QString::fromUtf16(kAllFiles),
                                      kWholeTree);
        })) {
        return false;
    }
    // Every file is at the target by now, so what resists deletion is only left twice.
    RunLongFileCall(
        [&] { return platform::DeleteTree(source, QString::fromUtf16(kAllFiles), kWholeTree); });
    return true;
}

void ShowFolderNotMoved(const QString& name) {
    platform::ShowMessageBox(
        QString::fromUtf16(kErrorTitle),
        QString::fromUtf16(kFolderPrefix) + name + QString::fromUtf16(kNotMoved),
        platform::MessageIcon::Error);
}

}  // namespace vireo
