/*
 * Turns a finished comparison into what the two file lists show on their rows: a text, a colour
 * and whether the filter hides the row. ShowCompareMarks gives each list a source function that
 * the list calls with a folder and a name; the source looks the name up in marks prepared for its
 * side. Nothing is kept here between calls: the sources hold the comparison, and dropping them
 * clears the lists.
 */
#include "commands/compare_marks.h"

#include "app/colours.h"
#include "app/state.h"
#include "commands/tool_texts.h"
#include "platform/filelist.h"

namespace vireo {
namespace {

constexpr PanelPair kPanels[] = {kLeftPanel, kRightPanel};

backup::Side SideOf(PanelPair panel) {
    return panel == kLeftPanel ? backup::Side::Left : backup::Side::Right;
}

// Identical rows keep the system's colour; a folder pair whose content differs has its own.
std::optional<platform::Rgb> TintOf(const backup::RowMark& mark) {
    // The row's own state comes first; differences below count only for an Identical row. A folder
    // that is OnlyHere with 3 differences below keeps the only-here colour.
    switch (mark.state) {
        case backup::CompareState::NewerHere:
            return colours::kCompareNewer;
        case backup::CompareState::OlderHere:
            return colours::kCompareOlder;
        case backup::CompareState::OnlyHere:
            return colours::kCompareOnlyHere;
        case backup::CompareState::ContentDiffers:
            return colours::kCompareContentDiffers;
        case backup::CompareState::Unreadable:
            return colours::kCompareUnreadable;
        case backup::CompareState::Identical:
            break;
    }
    if (mark.differingBelow != 0) {
        return colours::kCompareDiffersInside;
    }
    return std::nullopt;
}

// The marks of the compared folder of `side`, for the list that shows it; a list showing any
// other folder asks in vain (the compare follows the panels, so that lasts only until the
// compare of the new pair).
platform::FileListMarkSource SourceFor(const std::shared_ptr<const backup::Comparison>& comparison,
                                       backup::Side side) {
    // Built once per source and shared by its copies, so a row costs only a lookup. The capture of
    // `comparison` keeps the data alive for as long as the source exists.
    auto marks = std::make_shared<const backup::FolderMarks>(*comparison, side, "");
    return [comparison, marks, folder = comparison->RootPath(side)](
               const std::string& shown,
               const std::string& name) -> std::optional<platform::FileListMark> {
        if (shown != folder) {
            return std::nullopt;
        }
        const std::optional<backup::RowMark> mark = marks->Find(name);
        if (!mark) {
            return std::nullopt;
        }
        platform::FileListMark row;
        row.text = MarkText(*mark);
        if (const std::optional<platform::Rgb> tint = TintOf(*mark)) {
            row.tinted = true;
            row.tint = *tint;
        }
        // Set whether or not the filter is on, which lets FilterCompareMarks switch it without
        // building new marks.
        row.filteredOut = !mark->Differs();
        return row;
    };
}

}  // namespace

std::string MarkText(const backup::RowMark& mark) {
    // The parts add up: a state, then for instance ", 1 différence à l'intérieur", then the note
    // on the Unicode form.
    std::string text(backup::StateText(mark.state));
    if (mark.differingBelow != 0) {
        text +=
            ", " + GroupedNumber(mark.differingBelow) +
            (mark.differingBelow == 1 ? " différence à l'intérieur" : " différences à l'intérieur");
    }
    if (mark.otherForm) {
        text += ", nom sous une autre forme Unicode";
    }
    return text;
}

void ShowCompareMarks(const std::shared_ptr<const backup::Comparison>& comparison,
                      bool onlyDiffering) {
    for (const PanelPair panel : kPanels) {
        platform::SetFileListMarks(panel.list, SourceFor(comparison, SideOf(panel)));
        platform::SetFileListFilter(panel.list, onlyDiffering);
    }
}

void FilterCompareMarks(bool onlyDiffering) {
    for (const PanelPair panel : kPanels) {
        platform::SetFileListFilter(panel.list, onlyDiffering);
    }
}

void DropCompareMarks() {
    for (const PanelPair panel : kPanels) {
        // The filter is turned off along with the marks it depends on; ShowCompareMarks sets both
        // again.
        platform::SetFileListFilter(panel.list, false);
        platform::ClearFileListMarks(panel.list);
    }
}

}  // namespace vireo
