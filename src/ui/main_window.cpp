/*
 * Builds the main window from constant tables of control entries. CreateMainWindow runs the steps
 * in a fixed order: the window first, since toolbar, controls and status bar go into it, then the
 * two lists before the splitter that takes their ids, and the size event at the end. CreateControl
 * turns one table entry into a control, and CreatePanel does so for the four entries of a panel.
 * IconSet and FolderNameFont are read while building, so they have to be filled beforehand.
 */
#include "ui/main_window.h"

#include "app/colours.h"
#include "app/ids.h"
#include "app/settings.h"
#include "app/state.h"
#include "platform/controls.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/statusbar.h"
#include "platform/windows.h"
#include "ui/layout.h"
#include "ui/menus.h"
#include "ui/toolbar.h"

namespace vireo {
namespace {

constexpr char kTitlePrefix[] = "Korvel Vireo - Profil chargé : ";
constexpr char kCaptionText[] = "Répertoire";
constexpr char kProgramName[] = "Korvel Vireo";
constexpr int kNameColumnWidthLeft = 400;

constexpr int kStatusImageFieldWidth = 25;
constexpr int kStatusNameFieldWidth = 150;

// Picks the creation call in CreateControl; a new kind needs its own case there, as the switch has
// no default.
enum class Kind { Caption, Field, List };

// One control to create. The accessible name is set for every kind, because the fields start empty
// and both captions show the same word.
struct ControlEntry {
    int id;
    Kind kind;
    platform::Geometry at;
    const char* accessibleName;
};

// Creation geometry; the splitter (49) later takes over the two lists.
constexpr ControlEntry kLeftControls[] = {
    {ids::kLeftCaption, Kind::Caption, {5, 32, 60, 20}, "Répertoire de gauche"},
    {ids::kLeftFolderName, Kind::Field, {65, 32, 365, 20}, "Dossier (gauche)"},
    {ids::kLeftCount, Kind::Field, {430, 32, 75, 20}, "Nombre d'éléments (gauche)"},
    {ids::kLeftList, Kind::List, {5, 55, 500, 515}, "Liste de gauche"},
};
// Same order as the left table, as CreatePanel addresses the entries by position. This column
// starts at 509, 4 beyond the left list's end at 505.
constexpr ControlEntry kRightControls[] = {
    {ids::kRightCaption, Kind::Caption, {509, 32, 60, 20}, "Répertoire de droite"},
    {ids::kRightFolderName, Kind::Field, {569, 32, 365, 20}, "Dossier (droite)"},
    {ids::kRightCount, Kind::Field, {934, 32, 75, 20}, "Nombre d'éléments (droite)"},
    {ids::kRightList, Kind::List, {509, 55, 500, 515}, "Liste de droite"},
};
// Spans both lists: from 5 to 1009, where the right list ends (509 + 500).
constexpr platform::Geometry kSplitterAt{5, 55, 1004, 515};
constexpr ControlEntry kPathFields[] = {
    {ids::kLeftPath, Kind::Field, {5, 572, 500, 20}, "Chemin complet (gauche)"},
    {ids::kRightPath, Kind::Field, {509, 572, 500, 20}, "Chemin complet (droite)"},
};

// folderText and listFlags reach only a List; callers pass empty and 0 for the other kinds.
void CreateControl(const ControlEntry& control, const std::string& folderText, unsigned listFlags) {
    const auto& g = control.at;
    switch (control.kind) {
        case Kind::Caption:
            platform::CreateTextLabel(control.id, g.x, g.y, g.width, g.height, kCaptionText,
                                      platform::kBorderSunken);
            break;
        case Kind::Field:
            platform::CreateReadOnlyField(control.id, g.x, g.y, g.width, g.height, {},
                                          platform::kBorderSunken);
            break;
        case Kind::List:
            platform::CreateFileList(control.id, g.x, g.y, g.width, g.height, folderText,
                                     listFlags | platform::kBorderSunken);
            break;
    }
    platform::SetAccessibleText(control.id, control.accessibleName);
}

// Expects caption, folder name, count and list in that order; the array reference makes any other
// number of entries a compile error. Only the caption gets a colour and only the folder name a
// font.
void CreatePanel(const ControlEntry (&controls)[4], platform::Rgb captionColour,
                 const std::string& folderText, unsigned listFlags) {
    CreateControl(controls[0], {}, 0);
    platform::SetControlBackground(controls[0].id, captionColour);
    CreateControl(controls[1], {}, 0);
    platform::SetControlFont(controls[1].id, FolderNameFont);
    CreateControl(controls[2], {}, 0);
    CreateControl(controls[3], folderText, listFlags);
}

// Fields are numbered from 0 in the order they are added, so the five widths must stay in step
// with the indices below. When the bar cannot be created, the window is kept without it.
void CreateMainStatusBar() {
    if (!platform::CreateStatusBar(ids::kMainStatusBar, ids::kMainWindow)) {
        return;
    }
    for (int width : {kStatusImageFieldWidth, kStatusNameFieldWidth, platform::kSharedWidth,
                      platform::kSharedWidth, kStatusImageFieldWidth}) {
        platform::AddStatusField(ids::kMainStatusBar, width);
    }
    platform::SetStatusFieldImage(ids::kMainStatusBar, 0, IconSet[ids::kImgWindowMagnifier]);
    platform::SetStatusFieldText(ids::kMainStatusBar, 1, kProgramName, platform::kFieldRaised);
    platform::SetStatusFieldText(ids::kMainStatusBar, 2, {}, platform::kFieldRaised);
    platform::SetStatusFieldText(ids::kMainStatusBar, 3, settings::kCopyrightNotice,
                                 platform::kFieldRaised | platform::kFieldRight);
    platform::SetStatusFieldImage(ids::kMainStatusBar, 4, IconSet[ids::kImgEmblem]);
}

}  // namespace

std::string MainWindowTitle(const std::string& profileName) {
    return kTitlePrefix + profileName;
}

// A window that cannot be opened ends the build before anything else is created; a failure of
// menus, toolbar or status bar does not change the result.
bool CreateMainWindow(const std::string& backupFolder, const std::string& profileName) {
    const unsigned frame = platform::kWindowSystemMenu | platform::kWindowMinimizeBox |
                           platform::kWindowMaximizeBox | platform::kWindowSizeable |
                           platform::kWindowCentered;
    if (platform::OpenWindow(ids::kMainWindow, kMainClientWidth, kMainClientHeight,
                             MainWindowTitle(profileName), frame) < 0) {
        return false;
    }
    // The creation size is also the minimum, which keeps the layout's subtractions positive: the
    // narrowest left folder name is 507 - 145 = 362.
    platform::SetWindowMinimumClientSize(ids::kMainWindow, kMainClientWidth, kMainClientHeight);
    BuildPopupMenus();
    BuildToolbar(profileName);

    platform::UseWindowForControls(ids::kMainWindow);
    CreatePanel(kLeftControls, colours::kActiveCaption, backupFolder, platform::kGridLines);
    platform::SetFileListColumnWidth(ids::kLeftList, platform::kColumnName, kNameColumnWidthLeft);
    CreatePanel(kRightControls, colours::kInactiveCaption,
                platform::KnownFolderPath(platform::KnownFolder::Documents), 0);
    platform::SetFileListViewMode(ids::kRightList, platform::kViewLargeIcons);
    platform::CreateSplitter(ids::kSplitter, kSplitterAt.x, kSplitterAt.y, kSplitterAt.width,
                             kSplitterAt.height, ids::kLeftList, ids::kRightList);
    for (const auto& control : kPathFields) {
        CreateControl(control, {}, 0);
        platform::SetControlBackground(control.id, colours::kPathField);
    }

    platform::EnableFileDrop(ids::kLeftList);
    platform::EnableFileDrop(ids::kRightList);
    CreateMainStatusBar();
    // Bound last: the size changes made while building do not run the layout.
    platform::BindSizeEvent(ids::kMainWindow, LayoutMainWindow);
    return true;
}

}  // namespace vireo
