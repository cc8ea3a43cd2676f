#include "fileops/copy.h"

#include "fileops/destination_chooser.h"
#include "fileops/long_call.h"
#include "fileops/path_guards.h"
#include "fileops/selected_items.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char16_t kProgressText[] = u"Copie des fichiers en cours...";
constexpr char16_t kErrorTitle[] = u"Erreur!";
constexpr char16_t kFolderPrefix[] = u"Le Dossier ";
constexpr char16_t kFilePrefix[] = u"Le Fichier ";
constexpr char16_t kNotCopied[] = u"\rn'a pu être copié. Il est peut-être en cours d'utilisation";
constexpr char16_t kDoneTitle[] = u"Copie de fichiers";
constexpr char16_t kDone[] = u"La copie des fichiers sélectionnés est terminée";
constexpr char16_t kAllFiles[] = u"*.*";

bool CopyFolderItem(const QString& sourceFolder, const WalkItem& item, const QString& target) {
    // A drive-list row is a whole drive, and a folder fed into its own tree would never end.
    if (sourceFolder.isEmpty() || IsSameOrInside(item.path, target)) {
        return false;
    }
    const QString source = item.path + platform::PathSeparator();
    return RunLongFileCall([&] {
        return platform::CopyTree(source, target, QString::fromUtf16(kAllFiles),
                                  platform::kTreeRecurse | platform::kTreeClearAttributes);
    });
}

bool CopyFileItem(const QString& sourceFolder, const WalkItem& item, const QString& target) {
    if (sourceFolder.isEmpty()) {
        return false;
    }
    return RunLongFileCall([&] { return platform::CopyOneFile(item.path, target); });
}

void ShowNotCopied(const char16_t* prefix, const QString& name) {
    platform::ShowMessageBox(QString::fromUtf16(kErrorTitle),
                             QString::fromUtf16(prefix) + name + QString::fromUtf16(kNotCopied),
                             platform::MessageIcon::Error);
}

void CopyItem(const QString& sourceFolder, const WalkItem& item, const QString& destination) {
    if (IsFolderItem(item)) {
        const QString target = destination + item.name + platform::PathSeparator();
        if (!CopyFolderItem(sourceFolder, item, target)) {
            ShowNotCopied(kFolderPrefix, item.name);
        }
    } else if (IsFileItem(item)) {
        if (!CopyFileItem(sourceFolder, item, destination + item.name)) {
            ShowNotCopied(kFilePrefix, item.name);
        }
    }
}

}  // namespace

void CopySelection(int list, int pathField) {
    WalkToChosenDestination(list, pathField, QString::fromUtf16(kProgressText),
                            QString::fromUtf16(kDoneTitle), QString::fromUtf16(kDone), CopyItem);
}

}  // namespace vireo
