/*
 * Builds one tool window with two labels, a table of counts, three check boxes and a close button,
 * and gives the compare functions to fill and read it. The table keeps no text of its own: its
 * callback asks CompareCountCell for each cell and passes it gCounts, so new counts are stored
 * first and the rows refreshed after. The options have no copy here; their functions read the
 * check boxes at each call. Controls are created only when OpenToolWindow returns true.
 */
#include "commands/compare_window.h"

#include <cstdint>

#include "app/ids.h"
#include "commands/tool_texts.h"
#include "commands/tool_windows.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/table.h"
#include "platform/windows.h"

namespace vireo {
namespace {

constexpr char kTitle[] = "Comparer les deux panneaux";
constexpr int kWidth = 460;
constexpr int kHeight = 410;
constexpr int kMargin = 8;
constexpr int kFoldersHeight = 54;
constexpr int kLineHeight = 20;
constexpr int kCheckHeight = 22;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 26;
constexpr int kGap = 6;
// Layout reserves this many check box rows above the button, so it must equal the number of boxes
// its loop places.
constexpr int kChecks = 3;

// The counts shown (user-interface thread only).
std::optional<backup::CompareCounts> gCounts;

struct CountRow {
    const char* words;
    std::uint64_t backup::CompareCounts::*count;
};

// The order is that of the rows on screen. The array is sized by kCompareCountRows: a missing
// entry would still compile and leave a null `words`, which CompareCountCell would try to turn
// into a string.
constexpr CountRow kCountRows[kCompareCountRows] = {
    {"identique", &backup::CompareCounts::identical},
    {"plus récent à gauche (plus ancien à droite)", &backup::CompareCounts::leftNewer},
    {"plus récent à droite (plus ancien à gauche)", &backup::CompareCounts::rightNewer},
    {"contenu différent", &backup::CompareCounts::contentDiffers},
    {"seulement à gauche", &backup::CompareCounts::onlyLeft},
    {"seulement à droite", &backup::CompareCounts::onlyRight},
    {"illisible", &backup::CompareCounts::unreadable},
    {"noms sous une autre forme Unicode", &backup::CompareCounts::otherForms},
};

// Places the labels from the top, the button and check boxes from the bottom, and gives the table
// what is left. With a client height of 410, the labels and their gaps end at y = 94, the button
// is at 376, the first check box at 304, and the table is 304 - 6 - 94 = 204 high.
void Layout() {
    const int width = platform::WindowClientWidth(ids::kCompareWindow);
    const int height = platform::WindowClientHeight(ids::kCompareWindow);
    const int inner = width - 2 * kMargin;
    int y = kMargin;
    platform::MoveControl(ids::kCompareFolders, kMargin, y, inner, kFoldersHeight);
    y += kFoldersHeight + kGap;
    platform::MoveControl(ids::kCompareStatus, kMargin, y, inner, kLineHeight);
    y += kLineHeight + kGap;
    const int button = height - kMargin - kButtonHeight;
    const int checks = button - kGap - kChecks * kCheckHeight;
    platform::MoveControl(ids::kCompareCounts, kMargin, y, inner, checks - kGap - y);
    int check = checks;
    for (const int box :
         {ids::kCompareByContent, ids::kCompareDaylight, ids::kCompareOnlyDiffering}) {
        platform::MoveControl(box, kMargin, check, inner, kCheckHeight);
        check += kCheckHeight;
    }
    platform::MoveControl(ids::kCompareClose, width - kMargin - kButtonWidth, button, kButtonWidth,
                          kButtonHeight);
}

// The sizes of 10 by 10 are placeholders: Layout sets the real ones before Build returns, and
// again on each size event.
void Build() {
    platform::CreateTextLabel(ids::kCompareFolders, 0, 0, 10, 10, "", 0);
    platform::CreateTextLabel(ids::kCompareStatus, 0, 0, 10, 10, "", 0);
    platform::CreateTable(
        ids::kCompareCounts, 0, 0, 10, 10, {{"État", 300}, {"Fichiers", 120, true}},
        {[](int row, int column) { return CompareCountCell(gCounts, row, column); }, {}},
        platform::kBorderSunken);
    platform::SetAccessibleText(ids::kCompareCounts, "Fichiers par état");
    // The number of rows is fixed, so the words of the states show even before there are counts.
    platform::SetTableRowCount(ids::kCompareCounts, kCompareCountRows);
    platform::CreateCheckBox(ids::kCompareByContent, 0, 0, 10, 10,
                             "Par &contenu (lit les fichiers de même taille)", false);
    platform::CreateCheckBox(ids::kCompareDaylight, 0, 0, 10, 10,
                             "Une &heure d'écart compte pour la même heure (heure d'été, FAT)",
                             false);
    platform::CreateCheckBox(ids::kCompareOnlyDiffering, 0, 0, 10, 10,
                             "&Seulement les différences dans les listes", false);
    platform::CreatePushButton(ids::kCompareClose, 0, 0, 10, 10, "&Fermer");
    Layout();
    platform::BindSizeEvent(ids::kCompareWindow, Layout);
    platform::UseWindowForControls(ids::kMainWindow);
}

}  // namespace

std::string CompareCountCell(const std::optional<backup::CompareCounts>& counts, int row,
                             int column) {
    if (row < 0 || row >= kCompareCountRows) {
        return {};
    }
    const CountRow& shown = kCountRows[row];
    if (column == 0) {
        return shown.words;
    }
    // `shown.count` is read first, then `.*` picks that member of the counts: row 4 gives
    // onlyLeft.
    return counts ? GroupedNumber((*counts).*shown.count) : std::string();
}

void OpenCompareWindow() {
    if (OpenToolWindow(ids::kCompareWindow, kWidth, kHeight, kTitle)) {
        // Before Build, so that the new table cannot show the counts of an earlier compare.
        gCounts.reset();
        Build();
    }
}

bool IsCompareWindowOpen() {
    return platform::IsWindowOpen(ids::kCompareWindow);
}

void CloseCompareWindow() {
    platform::CloseWindowById(ids::kCompareWindow);
    gCounts.reset();
}

void ShowComparedFolders(const std::string& left, const std::string& right) {
    platform::SetControlText(ids::kCompareFolders, "À gauche : " + left + "\nÀ droite : " + right);
}

void ShowCompareStatus(const std::string& text) {
    platform::SetControlText(ids::kCompareStatus, text);
}

void ShowCompareCounts(const std::optional<backup::CompareCounts>& counts) {
    gCounts = counts;
    platform::RefreshTableRows(ids::kCompareCounts, 0, kCompareCountRows - 1);
}

bool CompareByContentChosen() {
    return platform::IsControlChecked(ids::kCompareByContent);
}

bool DaylightShiftChosen() {
    return platform::IsControlChecked(ids::kCompareDaylight);
}

bool OnlyDifferingChosen() {
    return platform::IsControlChecked(ids::kCompareOnlyDiffering);
}

}  // namespace vireo
