/*
 * Fills the main window's toolbar from one constant table and composes the two tooltips that
 * depend on the program's state. BuildToolbar walks the table twice, first appending buttons and
 * separators in order, then setting the tooltips by command number. ButtonImage takes a picture
 * from IconSet, which must be loaded by then, or from the shell for the folder buttons.
 */
#include "ui/toolbar.h"

#include "app/ids.h"
#include "app/state.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/toolbar.h"

namespace vireo {
namespace {

constexpr char kProfileBackupToolTip[] = "Afficher la sauvegarde du profil ";
// These two texts name the panel a click would switch to, not the one in use.
constexpr char kActivateRight[] = "Activer la barre d'outils pour l'explorateur de droite";
constexpr char kActivateLeft[] = "Activer la barre d'outils pour l'explorateur de gauche";

// Command value of a separator, so no button may use command 0.
constexpr int kSeparator = 0;
// Lies outside the icon-set numbers, which start at 0.
constexpr int kShellFolderIcon = -1;

// Only the active-panel button is a Toggle; BuildToolbar turns the kind into the last argument of
// the append call.
enum class Button { Push, Toggle };

// One toolbar position. `folder` counts only when `image` is kShellFolderIcon, and a separator
// uses nothing but `command`.
struct ToolbarEntry {
    int command;  // kSeparator for a separator
    int image;    // icon-set number, or kShellFolderIcon
    Button kind;
    const char* toolTip;  // nullptr where the text is built at run time
    platform::KnownFolder folder;
};

// Filler for entries without a folder; it is never looked up, because ButtonImage reads `folder`
// only for shell icons.
constexpr auto kNoFolder = platform::KnownFolder::ProgramFiles;

constexpr ToolbarEntry kToolbar[] = {
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdShowProfileBackup, ids::kImgHouse, Button::Push, nullptr, kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdToggleActivePanel, ids::kImgTogglePanel, Button::Toggle, kActivateRight, kNoFolder},
    {ids::kCmdNewFolder, ids::kImgNewFolder, Button::Push, "Nouveau dossier", kNoFolder},
    {ids::kCmdProperties, ids::kImgProperties, Button::Push, "Propriétés du fichier sélectionné",
     kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdSelectAll, ids::kImgSelectAll, Button::Push, "Sélectionner tous les fichiers",
     kNoFolder},
    {ids::kCmdDeselectAll, ids::kImgDeselectAll, Button::Push, "Désélectionner tous les fichiers",
     kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdDelete, ids::kImgDelete, Button::Push,
     "Supprimer définitivement les fichiers sélectionnés", kNoFolder},
    {ids::kCmdRecycle, ids::kImgRecycle, Button::Push,
     "Envoyer à la corbeille les fichiers sélectionnés", kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdOpen, ids::kImgEye, Button::Push, "ouvrir le fichier sélectionné", kNoFolder},
    {ids::kCmdRename, ids::kImgRename, Button::Push, "Renommer le fichier sélectionné", kNoFolder},
    {ids::kCmdCopy, ids::kImgCopy, Button::Push, "Copier les fichiers sélectionnés vers...",
     kNoFolder},
    {ids::kCmdMove, ids::kImgMove, Button::Push, "Déplacer les fichiers sélectionnés vers...",
     kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdViewModeMenu, ids::kImgViewMode, Button::Push, "Mode d'affichage", kNoFolder},
    {ids::kCmdHelp, ids::kImgHelp, Button::Push, "Aide", kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdOpenProfile, ids::kImgLifebuoy, Button::Push, "Ouvrir un profil de sauvegarde",
     kNoFolder},
    {ids::kCmdChooseFolder, ids::kImgChooseFolder, Button::Push, "Choisir et ouvrir un dossier",
     kNoFolder},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdDocuments, kShellFolderIcon, Button::Push, "Ouvrir Mes Documents",
     platform::KnownFolder::Documents},
    {ids::kCmdPictures, kShellFolderIcon, Button::Push, "Ouvrir Mes Images",
     platform::KnownFolder::Pictures},
    {ids::kCmdVideos, kShellFolderIcon, Button::Push, "Ouvrir Mes Vidéos",
     platform::KnownFolder::Videos},
    {ids::kCmdMusic, kShellFolderIcon, Button::Push, "Ouvrir Ma Musique",
     platform::KnownFolder::Music},
    {kSeparator, 0, Button::Push, nullptr, kNoFolder},
    {ids::kCmdAbout, ids::kImgEmblemAbout, Button::Push, "A propos de Korvel Vireo", kNoFolder},
};

// Meant for buttons only: the image 0 of a separator is also a real icon-set number.
platform::ImageHandle ButtonImage(const ToolbarEntry& entry) {
    if (entry.image == kShellFolderIcon) {
        return platform::FolderSmallIcon(platform::KnownFolderPath(entry.folder));
    }
    return IconSet[entry.image];
}

}  // namespace

std::string ProfileBackupToolTip(const std::string& profileName) {
    return kProfileBackupToolTip + profileName;
}

// With the right panel active the text offers the left one. kToolbar starts with kActivateRight,
// which fits a left panel that is active at start.
std::string TogglePanelToolTip(bool rightPanelActive) {
    return rightPanelActive ? kActivateLeft : kActivateRight;
}

// When the toolbar cannot be created nothing is appended, and the caller is not told.
void BuildToolbar(const std::string& profileName) {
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
    // A second pass over the finished toolbar, as each tooltip is attached by command number.
    for (const auto& entry : kToolbar) {
        if (entry.command == kSeparator) {
            continue;
        }
        // Only the profile button has no fixed text in the table, so its tooltip is built from the
        // profile name here.
        const std::string tip =
            entry.toolTip != nullptr ? entry.toolTip : ProfileBackupToolTip(profileName);
        platform::SetToolbarButtonToolTip(entry.command, tip);
    }
}

}  // namespace vireo
