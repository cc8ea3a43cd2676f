/*
 * Turns what a list view reports and asks about its rows into row numbers, cell text and areas.
 * Nothing is kept between calls: the caller holds the focused row and passes it in with each
 * report.
 */
#include "platform/win32/list_view_rows.h"

#include <algorithm>
#include <cwchar>

namespace platform::win32 {
namespace {

// The exclusive or leaves the bits that differ: from focused (1) to focused and selected (3) gives
// selected (2).
UINT ChangedStates(const NMLISTVIEW& change) {
    return (change.uChanged & LVIF_STATE) != 0 ? change.uOldState ^ change.uNewState : 0;
}

}  // namespace

bool ReportsSelectionOrFocus(const NMLISTVIEW& change) {
    return (ChangedStates(change) & (LVIS_SELECTED | LVIS_FOCUSED)) != 0;
}

std::optional<SelectionChange> SelectionInReport(const NMLISTVIEW& change, int rowCount) {
    if ((ChangedStates(change) & LVIS_SELECTED) == 0) {
        return std::nullopt;
    }
    // With 5 rows, item -1 gives 0 to 4; with no rows it gives 0 to -1, an empty range.
    const bool all = change.iItem < 0;
    return SelectionChange{all ? 0 : change.iItem, all ? rowCount - 1 : change.iItem,
                           (change.uNewState & LVIS_SELECTED) != 0};
}

int FocusAfterReport(const NMLISTVIEW& change, int focused) {
    if ((change.uChanged & LVIF_STATE) == 0) {
        return focused;
    }
    if ((change.uNewState & LVIS_FOCUSED) != 0 && change.iItem >= 0) {
        return change.iItem;
    }
    // Another row's loss of focus leaves `focused` alone, since the focus may already have moved
    // on.
    if ((ChangedStates(change) & LVIS_FOCUSED) != 0 &&
        (change.iItem == focused || change.iItem < 0)) {
        return -1;
    }
    return focused;
}

void PutCellText(LVITEMW& item, std::wstring_view text) {
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) {
        return;
    }
    // One place is kept for the closing zero: room for 4 takes "abc" of "abcdef".
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
    std::wmemcpy(item.pszText, text.data(), length);
    item.pszText[length] = L'\0';
}

LRESULT WithEnterWanted(LRESULT code, WPARAM wParam, LPARAM lParam) {
    const auto* pending = reinterpret_cast<const MSG*>(lParam);
    if (wParam == VK_RETURN ||
        (pending != nullptr && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)) {
        code |= DLGC_WANTMESSAGE;
    }
    return code;
}

Geometry ShownRowArea(HWND list, int row, HWND window) {
    RECT area{};
    GetClientRect(list, &area);
    if (row >= 0) {
        ListView_EnsureVisible(list, row, FALSE);
        const RECT shown = area;
        ListView_GetItemRect(list, row, &area, LVIR_BOUNDS);
        // The left edge comes first and bounds the right one, so the width is never negative: a
        // row at -300 to -50 in a list 0 to 200 wide becomes 0 to 0.
        area.left = std::clamp(area.left, shown.left, shown.right);
        area.right = std::clamp(area.right, area.left, shown.right);
    }
    MapWindowPoints(list, window != nullptr ? window : GetParent(list),
                    reinterpret_cast<POINT*>(&area), 2);
    return Geometry{area.left, area.top, area.right - area.left, area.bottom - area.top};
}

}  // namespace platform::win32
