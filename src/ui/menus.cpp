/*
 * Builds three popup menus from constant tables, so the order, texts and pictures of a menu are
 * changed in its table. BuildPopupMenus hands each table to BuildMenu, which creates the menu and
 * appends the rows from top to bottom. Pictures are read from IconSet at that moment, so
 * LoadIconSet has to run before.
 */
#include "ui/menus.h"

#include "app/ids.h"
#include "app/state.h"
#include "platform/menus.h"

namespace vireo {
namespace {

constexpr int kSeparator = -1;
// It cannot be 0, because 0 is itself a number of the icon set.
constexpr int kNoImage = -1;

// In a separator row only `item` counts; its null text is not passed on.
struct MenuEntry {
    int item;  // kSeparator for a separator
    const char* text;
    int image;  // icon-set number, kNoImage for none
};

// The recycle item comes before the delete item although its number is higher.
constexpr MenuEntry kLeftPopup[] = {
    {ids::kCmdLeftOpen, "Ouvrir", ids::kImgOpenFolder},
    {ids::kCmdLeftProperties, "Propriétés", ids::kImgProperties},
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdLeftCopy, "Copier vers...", ids::kImgCopy},
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdLeftRecycle, "Envoyer à la corbeille", ids::kImgRecycle},
    {ids::kCmdLeftDelete, "Supprimer définitivement", ids::kImgDelete},
    // The backup tools, after the items above.
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdLeftCompare, "Comparer les deux panneaux", kNoImage},
    {ids::kCmdLeftVersions, "Versions de ce fichier", kNoImage},
    {ids::kCmdLeftSearch, "Rechercher dans la sauvegarde", kNoImage},
    {ids::kCmdLeftRestore, "Restaurer vers l'autre panneau...", kNoImage},
    {ids::kCmdLeftCopyVerify, "Copier et vérifier...", kNoImage},
};

// Not a mirror of the left table: opening has another picture, and there is no restore item.
constexpr MenuEntry kRightPopup[] = {
    {ids::kCmdRightOpen, "Ouvrir", ids::kImgEye},
    {ids::kCmdRightProperties, "Propriétés", ids::kImgProperties},
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdRightCopy, "Copier vers...", ids::kImgCopy},
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdRightRecycle, "Envoyer à la corbeille", ids::kImgRecycle},
    {ids::kCmdRightDelete, "Supprimer définitivement", ids::kImgDelete},
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdRightCompare, "Comparer les deux panneaux", kNoImage},
    {ids::kCmdRightVersions, "Versions de ce fichier", kNoImage},
    {ids::kCmdRightSearch, "Rechercher dans la sauvegarde", kNoImage},
    {ids::kCmdRightCopyVerify, "Copier et vérifier...", kNoImage},
};

// The text that says "par défaut" belongs to the item BuildPopupMenus checks; a new default means
// changing both.
constexpr MenuEntry kViewModes[] = {
    {ids::kCmdLargeIcons, "Larges icônes", kNoImage},
    {ids::kCmdSmallIcons, "Petites icônes", kNoImage},
    {ids::kCmdListMode, "Mode liste", kNoImage},
    {ids::kCmdDetailsMode, "Mode détails (par défaut)", kNoImage},
};

// N is deduced from the table, so an added row needs no count changed. When the menu cannot be
// created nothing is appended, and false tells the caller to leave it alone.
template <std::size_t N>
bool BuildMenu(int menu, const MenuEntry (&entries)[N]) {
    if (!platform::CreateImagePopupMenu(menu)) {
        return false;
    }
    for (const auto& entry : entries) {
        if (entry.item == kSeparator) {
            platform::AppendMenuSeparator(menu);
        } else {
            // The test comes before the lookup because kNoImage would index in front of the array.
            // A picture that failed to decode is 0 in IconSet too, so its item is appended just
            // like one without a picture.
            const platform::ImageHandle image = entry.image == kNoImage ? 0 : IconSet[entry.image];
            platform::AppendMenuItem(menu, entry.item, entry.text, image);
        }
    }
    return true;
}

}  // namespace

void BuildPopupMenus() {
    BuildMenu(ids::kLeftPopupMenu, kLeftPopup);
    BuildMenu(ids::kRightPopupMenu, kRightPopup);
    // Only this menu has a further step that needs it to exist, so only its result is looked at.
    if (BuildMenu(ids::kViewModeMenu, kViewModes)) {
        platform::SetMenuItemChecked(ids::kViewModeMenu, ids::kCmdDetailsMode, true);
    }
}

}  // namespace vireo
