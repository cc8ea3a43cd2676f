// A window with each control of the tools' windows, for looking at them on a screen (no test):
// a search field, check boxes, a radio group, a table of a million rows coloured by state, and
// a tool window owned by it that Escape closes. The label at the bottom names the last report.
//
//   build/tool_controls_demo                                 (Linux, under any X server)
//   tools/wine-run.sh build-windows/tool_controls_demo.exe   (Windows, under Wine)
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/table.h"
#include "platform/toolkit.h"
#include "platform/windows.h"

namespace {

// The calls that act on an existing control take its id and no window, so the ids stay distinct
// across both windows: 106 names the table in the main window, 108 the one in the tool window.
constexpr int kMain = 0;
constexpr int kTool = 2;
constexpr int kSearch = 100;
constexpr int kContent = 101;
constexpr int kOnlyDifferent = 102;
constexpr int kByDate = 103;
constexpr int kByContent = 104;
constexpr int kByName = 105;
constexpr int kTable = 106;
constexpr int kReport = 107;
constexpr int kVersions = 108;
constexpr int kRows = 1000000;

// The two lists run in parallel, indexed by the row's remainder by 4. A fifth state would need an
// entry in each and a new divisor both in Cell and in the colour function in main.
const char* const kStates[] = {"identique", "plus récent ici", "plus ancien ici", "seulement ici"};
constexpr platform::Rgb kStateColours[] = {{0, 0, 0}, {0, 110, 0}, {170, 90, 0}, {0, 70, 190}};

// Works each cell out from its row number, so the million rows take no storage. Row 999999 gives
// IMG_1009999.jpg, 1000 Ko, 8/06/2024 10:59 and "seulement ici".
std::string Cell(int row, int column) {
    switch (column) {
        case 0:
            return "Photos 2024/IMG_" + std::to_string(10000 + row) + ".jpg";
        case 1:
            return std::to_string(1 + row % 9000) + " Ko";
        case 2:
            // The remainders keep the day within 1 to 28 and the minute within 10 to 59, so the
            // minute has two digits without padding.
            return std::to_string(1 + row % 28) + "/06/2024 10:" + std::to_string(10 + row % 50);
        default:
            return kStates[row % 4];
    }
}

const char* Name(platform::ControlEventType type) {
    switch (type) {
        case platform::ControlEventType::Change:
            return "changement";
        case platform::ControlEventType::RowActivated:
            return "ligne choisie";
        case platform::ControlEventType::RightClick:
            return "clic droit";
        // The fallback keeps the result a real string for the other event types, which the report
        // needs since it builds a std::string from it.
        default:
            return "autre";
    }
}

// Runs at the start and again when a row is activated after the tool window was closed, so it
// builds the whole window anew. The caller checks first that the window is not open.
void OpenVersions() {
    platform::OpenOwnedWindow(
        kTool, kMain, 420, 220, "Versions de ce fichier",
        platform::kWindowSystemMenu | platform::kWindowSizeable | platform::kWindowClosedByEscape);
    // The table goes into the window just opened, as no window is named here. The empty second
    // function leaves the rows without colours of their own.
    platform::CreateTable(kVersions, 8, 8, 404, 204,
                          {{"Sauvegarde", 190}, {"Taille", 70, true}, {"Identique", 120}},
                          {[](int row, int column) -> std::string {
                               if (column == 0) {
                                   // Five rows give the days 10 to 14, so the two digits need no
                                   // padding.
                                   return "Sauvegarde du 2024-06-" + std::to_string(10 + row);
                               }
                               return column == 1 ? "2,9 Ko" : (row == 0 ? "oui" : "non");
                           },
                           {}},
                          platform::kBorderSunken);
    // The row count comes before the focus: a focus on a row that does not exist yet would be
    // ignored.
    platform::SetTableRowCount(kVersions, 5);
    platform::SetTableFocusedRow(kVersions, 0);
}

}  // namespace

int main(int argc, char** argv) {
    platform::InitToolkit(argc, argv);
    platform::OpenWindow(
        kMain, 760, 520, "Contrôles des outils",
        platform::kWindowSystemMenu | platform::kWindowSizeable | platform::kWindowMaximizeBox);
    platform::CreateTextLabel(90, 10, 14, 90, 20, "Rechercher :", 0);
    platform::CreateEditField(kSearch, 100, 10, 300, 24, "vacances", platform::kBorderSunken);
    platform::SetAccessibleText(kSearch, "Rechercher dans la sauvegarde");
    platform::CreateCheckBox(kContent, 420, 12, 150, 22, "Par &contenu", false);
    platform::CreateCheckBox(kOnlyDifferent, 580, 12, 170, 22, "Seulement les différences", true);
    platform::CreateTextLabel(91, 10, 46, 110, 20, "Comparer par :", 0);
    // The 1 before the checked state is the group: the three buttons share it, so choosing one
    // unchecks the others.
    platform::CreateRadioButton(kByDate, 120, 44, 140, 22, "Taille et date", 1, true);
    platform::CreateRadioButton(kByContent, 270, 44, 100, 22, "Contenu", 1, false);
    platform::CreateRadioButton(kByName, 380, 44, 100, 22, "Nom", 1, false);
    platform::CreateTable(kTable, 10, 76, 740, 400,
                          {{"Nom", 260}, {"Taille", 80, true}, {"Modifié le", 130}, {"État", 150}},
                          {Cell,
                           [](int row) -> std::optional<platform::Rgb> {
                               // No colour for remainder 0, so the first entry of kStateColours is
                               // not read here; row 5 has remainder 1 and gets {0, 110, 0}.
                               // Wrapping the colour in std::optional gives both branches a common
                               // type.
                               return row % 4 == 0 ? std::nullopt
                                                   : std::optional(kStateColours[row % 4]);
                           }},
                          platform::kExtendedSelection | platform::kBorderSunken);
    platform::SetTableRowCount(kTable, kRows);
    platform::SetTableRowSelected(kTable, 2, true);
    // Both rows stay chosen thanks to kExtendedSelection; without it, choosing row 3 would drop
    // row 2.
    platform::SetTableRowSelected(kTable, 3, true);
    platform::CreateTextLabel(kReport, 10, 486, 740, 24, "1 000 000 lignes", 0);
    // Comes after the main window's controls, because controls created once the tool window is
    // open would land in that one.
    OpenVersions();
    platform::ActivateWindowById(kMain);

    for (;;) {
        const platform::EventKind kind = platform::WaitForEvent();
        const platform::Event& event = platform::CurrentEvent();
        if (kind == platform::EventKind::CloseRequest) {
            // A close request closes nothing by itself. For the main window it ends the loop; any
            // other window is closed here and the loop goes on.
            if (event.window == kMain) {
                break;
            }
            platform::CloseWindowById(event.window);
            continue;
        }
        if (kind == platform::EventKind::ControlEvent) {
            // Setting the label's text is the program's own change and is not reported, so this
            // does not feed the loop. With no focused row, the line number shown is -1.
            platform::SetControlText(
                kReport, std::string(Name(event.type)) + " de " + std::to_string(event.source) +
                             " ; texte : " + platform::ControlText(kSearch) + " ; ligne " +
                             std::to_string(platform::TableFocusedRow(kTable)) + ", " +
                             std::to_string(platform::TableSelectedRows(kTable).size()) +
                             " choisies");
            // Only the main table opens the versions: a row activated in the versions table merely
            // updates the label.
            if (event.type == platform::ControlEventType::RowActivated && event.source == kTable &&
                !platform::IsWindowOpen(kTool)) {
                OpenVersions();
            }
        }
    }
    // The tool window, if still open, goes with its owner.
    platform::CloseWindowById(kMain);
    platform::EndToolkit();
    return 0;
}
