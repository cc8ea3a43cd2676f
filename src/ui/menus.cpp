#include "ui/menus.h"

#include "app/ids.h"
#include "app/state.h"
#include "platform/menus.h"

namespace vireo {
namespace {

constexpr int kSeparator = -1;
constexpr int kNoImage = -1;

struct MenuEntry {
    int item;  // kSeparator for a separator
    const char16_t* text;
    int image;  // icon-set number, kNoImage for none
};

// The recycle item comes before the delete item although its number is higher.
constexpr MenuEntry kLeftPopup[] = {
    {ids::kCmdLeftOpen, u"Ouvrir", ids::kImgOpenFolder},
    {ids::kCmdLeftProperties, u"Propriétés", ids::kImgProperties},
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdLeftCopy, u"Copier vers...", ids::kImgCopy},
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdLeftRecycle, u"Envoyer à la corbeille", ids::kImgRecycle},
    {ids::kCmdLeftDelete, u"Supprimer définitivement", ids::kImgDelete},
};

constexpr MenuEntry kRightPopup[] = {
    {ids::kCmdRightOpen, u"Ouvrir", ids::kImgEye},
    {ids::kCmdRightProperties, u"Propriétés", ids::kImgProperties},
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdRightCopy, u"Copier vers...", ids::kImgCopy},
    {kSeparator, nullptr, kNoImage},
    {ids::kCmdRightRecycle, u"Envoyer à la corbeille", ids::kImgRecycle},
    {ids::kCmdRightDelete, u"Supprimer définitivement", ids::kImgDelete},
};

constexpr MenuEntry kViewModes[] = {
    {ids::kCmdLargeIcons, u"Larges icônes", kNoImage},
    {ids::kCmdSmallIcons, u"Petites icônes", kNoImage},
    {ids::kCmdListMode, u"Mode liste", kNoImage},
    {ids::kCmdDetailsMode, u"Mode détails (par défaut)", kNoImage},
};

template <std::size_t N>
bool BuildMenu(int menu, const MenuEntry (&entries)[N]) {
    if (!platform::CreateImagePopupMenu(menu)) {
        return false;
    }
    for (const auto& entry : entries) {
        if (entry.item == kSeparator) {
            platform::AppendMenuSeparator(menu);
        } else {
            const platform::ImageHandle image = entry.image == kNoImage ? 0 : IconSet[entry.image];
            platform::AppendMenuItem(menu, entry.item, QString::fromUtf16(entry.text), image);
        }
    }
    return true;
}

}  // namespace

void BuildPopupMenus() {
    BuildMenu(ids::kLeftPopupMenu, kLeftPopup);
    BuildMenu(ids::kRightPopupMenu, kRightPopup);
    if (BuildMenu(ids::kViewModeMenu, kViewModes)) {
        platform::SetMenuItemChecked(ids::kViewModeMenu, ids::kCmdDetailsMode, true);
    }
}

}  // namespace vireo
