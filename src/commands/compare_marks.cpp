#include "commands/compare_marks.h"

#include "commands/tool_texts.h"

namespace vireo {

std::string MarkText(const backup::RowMark& mark) {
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

void ShowCompareMarks(const std::shared_ptr<const backup::Comparison>& /*comparison*/,
                      bool /*onlyDiffering*/) {}

void FilterCompareMarks(bool /*onlyDiffering*/) {}

void DropCompareMarks() {}

}  // namespace vireo
