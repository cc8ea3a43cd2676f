#include "ui/toolbar.h"

#include "app/ids.h"
#include "app/state.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/toolbar.h"

namespace vireo {
namespace {

constexpr char16_t kProfileBackupToolTip[] = u"Afficher la sauvegarde du profil ";
constexpr char16_t kActivateRight[] = u"Activer la barre d'outils pour l'explorateur de droite";
constexpr char16_t kActivateLeft[] = u"Activer la barre d'outils pour l'explorateur de gauche";

constexpr int kSeparator = 0;
constexpr int kShellFolderIcon = -1;

enum class Button { Push, Toggle };

struct ToolbarEntry {
    int command;  // kSeparator for a separator
    int image;    // icon-set number, or kShellFolderIcon
    Button kind;
    const char16_t* toolTip;  // nullptr where the text is built at run time
    platform::KnownFolder folder;
};

constexpr auto kNoFolder = platform::KnownFolder::ProgramFiles;

constexpr ToolbarEntry kToolbar[] = {
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdShowProfileBackup, ids::kImgHouse, Button::Push, nullptr, kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdToggleActivePanel, ids::kImgTogglePanel, Button::Toggle, kActivateRight, kNoFolder},
    {ids::kCmdNewFolder, ids::kImgNewFolder, Button::Push, u"Nouveau dossier", kNoFolder},
    {ids::kCmdProperties, ids::kImgProperties, Button::Push, u"Propriétés du fichier sélectionné",
     kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdSelectAll, ids::kImgSelectAll, Button::Push, u"Sélectionner tous les fichiers",
     kNoFolder},
    {ids::kCmdDeselectAll, ids::kImgDeselectAll, Button::Push, u"Désélectionner tous les fichiers",
     kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdDelete, ids::kImgDelete, Button::Push,
     u"Supprimer définitivement les fichiers sélectionnés", kNoFolder},
    {ids::kCmdRecycle, ids::kImgRecycle, Button::Push,
     u"Envoyer à la corbeille les fichiers sélectionnés", kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdOpen, ids::kImgEye, Button::Push, u"ouvrir le fichier sélectionné", kNoFolder},
    {ids::kCmdRename, ids::kImgRename, Button::Push, u"Renommer le fichier sélectionné", kNoFolder},
    {ids::kCmdCopy, ids::kImgCopy, Button::Push, u"Copier les fichiers sélectionnés vers...",
     kNoFolder},
    {ids::kCmdMove, ids::kImgMove, Button::Push, u"Déplacer les fichiers sélectionnés vers...",
     kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdViewModeMenu, ids::kImgViewMode, Button::Push, u"Mode d'affichage", kNoFolder},
    {ids::kCmdHelp, ids::kImgHelp, Button::Push, u"Aide", kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdOpenProfile, ids::kImgLifebuoy, Button::Push, u"Ouvrir un profil de sauvegarde",
     kNoFolder},
    {ids::kCmdChooseFolder, ids::kImgChooseFolder, Button::Push, u"Choisir et ouvrir un dossier",
     kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdDocuments, kShellFolderIcon, Button::Push, u"Ouvrir Mes Documents",
     platform::KnownFolder::Documents},
    {ids::kCmdPictures, kShellFolderIcon, Button::Push, u"Ouvrir Mes Images",
     platform::KnownFolder::Pictures},
    {ids::kCmdVideos, kShellFolderIcon, Button::Push, u"Ouvrir Mes Vidéos",
     platform::KnownFolder::Videos},
    {ids::kCmdMusic, kShellFolderIcon, Button::Push, u"Ouvrir Ma Musique",
     platform::KnownFolder::Music},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdAbout, ids::kImgEmblemAbout, Button::Push, u"A propos de Korvel Vireo", kNoFolder},
};

platform::ImageHandle ButtonImage(const ToolbarEntry& entry) {
    if (entry.image == kShellFolderIcon) {
        return platform::FolderSmallIcon(platform::KnownFolderPath(entry.folder));
    }
    return IconSet[entry.image];
}

}  // namespace

QString ProfileBackupToolTip(const QString& profileName) {
    return QString::fromUtf16(kProfileBackupToolTip) + profileName;
}

QString TogglePanelToolTip(bool rightPanelActive) {
    return QString::fromUtf16(rightPanelActive ? kActivateLeft : kActivateRight);
}

void BuildToolbar(const QString& profileName) {
    if (!platform::CreateToolbar(ids::kToolbar, ids::kMainWindow)) {
        return;
    }
    for (const auto& entry : kToolbar) {
        if (entry.command == kSeparator) {
            platform::AppendToolbarSeparator();
        } else {
            platform::AppendToolbarButton(entry.command, ButtonImage(entry),
                                          entry.kind == Button::Toggle);
        }
    }
    for (const auto& entry : kToolbar) {
        if (entry.command == kSeparator) {
            continue;
        }
        const QString tip = entry.toolTip != nullptr ? QString::fromUtf16(entry.toolTip)
                                                     : ProfileBackupToolTip(profileName);
        platform::SetToolbarButtonToolTip(entry.command, tip);
    }
}

}  // namespace vireo
