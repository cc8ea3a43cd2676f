#include "platform/win32/table_control.h"

#include <algorithm>
#include <unordered_map>

#include "platform/controls.h"
#include "platform/win32/layer.h"
#include "platform/win32/list_view_rows.h"
#include "platform/win32/registry.h"

namespace platform::win32 {
namespace {

constexpr DWORD kExtendedStyles = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;

// Past this many, the selection is dropped in one step.
constexpr std::size_t kRowsDeselectedOneByOne = 256;

// The character Ctrl+A types.
constexpr WPARAM kControlA = 0x01;

// The tables by their windows, for the calls that come by the table's number. The
// user-interface thread's only.
std::unordered_map<HWND, Table*>& Tables() {
    static std::unordered_map<HWND, Table*> tables;
    return tables;
}

bool Held(int key) {
    return GetKeyState(key) < 0;
}

bool NoModifierHeld() {
    return !Held(VK_SHIFT) && !Held(VK_CONTROL) && !Held(VK_MENU);
}

bool MouseButtonHeld() {
    return Held(VK_LBUTTON) || Held(VK_RBUTTON) || Held(VK_MBUTTON);
}

}  // namespace

Table* Table::Create(int id, int x, int y, int width, int height,
                     const std::vector<TableColumn>& columns, TableRows rows, unsigned flags) {
    HWND parent = CurrentControlParent();
    if (parent == nullptr) {
        return nullptr;
    }
    // Owner data: the control asks for what it shows. The selection stays visible without the
    // focus; the titles are no buttons (the program orders the rows).
    DWORD style =
        WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
    if ((flags & kExtendedSelection) == 0) {
        style |= LVS_SINGLESEL;
    }
    HWND list = CreateWindowExW(
        (flags & kBorderSunken) != 0 ? WS_EX_CLIENTEDGE : 0, WC_LISTVIEWW, L"", style, x, y, width,
        height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    if (list == nullptr) {
        return nullptr;
    }
    const DWORD extended = kExtendedStyles | ((flags & kGridLines) != 0 ? LVS_EX_GRIDLINES : 0);
    ListView_SetExtendedListViewStyleEx(list, kExtendedStyles | LVS_EX_GRIDLINES, extended);
    // The table belongs to its window from now on, which ends it with itself.
    Table* made = WindowObject::Subclass(
        list, std::unique_ptr<Table>(new Table(id, list, columns, std::move(rows))));
    if (made == nullptr) {
        DestroyWindow(list);
        return nullptr;
    }
    Tables()[list] = made;
    RegisterControl(id, list);
    made->window_ = ControlWindow(id);
    return made;
}

Table* Table::Of(int id) {
    const auto found = Tables().find(ControlHandle(id));
    return found == Tables().end() ? nullptr : found->second;
}

Table::Table(int id, HWND list, std::vector<TableColumn> columns, TableRows rows)
    : id_(id), list_(list), columns_(std::move(columns)), rows_(std::move(rows)) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        std::wstring title = WideText(columns_[i].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        // The control keeps its first column at the left.
        column.fmt = columns_[i].alignRight && i > 0 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = columns_[i].width;
        column.pszText = title.data();
        column.iSubItem = static_cast<int>(i);
        ListView_InsertColumn(list_, static_cast<int>(i), &column);
    }
    SetParentMessageHandler(list_,
                            [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
                                return ParentMessage(message, wParam, lParam, result);
                            });
    SetKeyKeeper(list_, [this](const KeyStroke& stroke) { return KeepsKey(stroke); });
}

void Table::WindowEnding() {
    Tables().erase(list_);
}

LRESULT Table::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Enter belongs to the table (it activates the focused row).
            return WithEnterWanted(PassOn(message, wParam, lParam), wParam, lParam);
        case WM_KEYDOWN:
            if (wParam == VK_RETURN && NoModifierHeld()) {
                if (focused_ >= 0) {
                    Post(ControlEventType::RowActivated);
                }
                return 0;
            }
            // Ctrl+A chooses every row where several may be chosen.
            if (wParam == 'A' && Held(VK_CONTROL) && !Held(VK_SHIFT) && !Held(VK_MENU)) {
                if ((GetWindowLongW(list_, GWL_STYLE) & LVS_SINGLESEL) == 0) {
                    ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
                }
                return 0;
            }
            break;
        case WM_CHAR:
            // Handled as key presses above; as characters they would start a search.
            if (wParam == L'\r' || wParam == kControlA) {
                return 0;
            }
            break;
        case WM_SETFOCUS: {
            const LRESULT result = PassOn(message, wParam, lParam);
            // Coming in by the keyboard, the focus lands on the first row (not selected), so
            // that the arrows go on from there; a click gives it to the row clicked instead.
            if (focused_ < 0 && count_ > 0 && !MouseButtonHeld()) {
                Quietly([&] { MoveFocus(0); });
            }
            return result;
        }
        default:
            break;
    }
    return PassOn(message, wParam, lParam);
}

bool Table::ParentMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message == WM_NOTIFY) {
        return Notified(*reinterpret_cast<const NMHDR*>(lParam), result);
    }
    // A right click is reported as RightClick; the program shows a menu if it wants one.
    if (message == WM_CONTEXTMENU) {
        result = 0;
        return true;
    }
    return false;
}

bool Table::Notified(const NMHDR& header, LRESULT& result) {
    result = 0;
    switch (header.code) {
        case LVN_GETDISPINFOW:
            FillDisplayInfo(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
            return true;
        case NM_CUSTOMDRAW:
            result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
            return true;
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if (!ReportsSelectionOrFocus(change)) {
                return true;
            }
            if (const auto chosen = SelectionInReport(change, count_)) {
                Noted(chosen->from, chosen->to, chosen->selected);
            }
            focused_ = FocusAfterReport(change, focused_);
            if (!quiet_) {
                Post(ControlEventType::Change);
            }
            return true;
        }
        case LVN_ODSTATECHANGED: {
            const auto& range = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
            if (((range.uOldState ^ range.uNewState) & LVIS_SELECTED) != 0) {
                Noted(range.iFrom, range.iTo, (range.uNewState & LVIS_SELECTED) != 0);
                if (!quiet_) {
                    Post(ControlEventType::Change);
                }
            }
            return true;
        }
        case NM_DBLCLK:
            if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem >= 0) {
                Post(ControlEventType::RowActivated);
            }
            return true;
        case NM_RCLICK:
            Post(ControlEventType::RightClick);
            return true;
        default:
            return false;
    }
}

void Table::FillDisplayInfo(LVITEMW& item) const {
    if (item.iItem >= 0 && item.iItem < count_ && item.iSubItem >= 0 &&
        item.iSubItem < static_cast<int>(columns_.size()) && rows_.cellText) {
        PutCellText(item, WideText(rows_.cellText(item.iItem, item.iSubItem)));
    }
}

LRESULT Table::CustomDraw(NMLVCUSTOMDRAW& draw) const {
    if (!rows_.rowColour) {
        return CDRF_DODEFAULT;
    }
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: {
            const auto row = static_cast<int>(draw.nmcd.dwItemSpec);
            // A chosen row of the focused list keeps the system's colours, which stand out on
            // its highlight, as on Qt.
            const bool highlighted = IsRowSelected(row) && GetFocus() == list_;
            if (row >= 0 && row < count_ && !highlighted) {
                if (const std::optional<Rgb> colour = rows_.rowColour(row)) {
                    draw.clrText = ColourRef(*colour);
                    return CDRF_NEWFONT;
                }
            }
            return CDRF_DODEFAULT;
        }
        default:
            return CDRF_DODEFAULT;
    }
}

void Table::Noted(int from, int to, bool selected) {
    from = std::max(from, 0);
    to = std::min(to, count_ - 1);
    if (from <= to) {
        std::fill(selected_.begin() + from, selected_.begin() + to + 1, selected ? 1 : 0);
    }
}

bool Table::KeepsKey(const KeyStroke& stroke) const {
    return stroke.key == Key::Enter && stroke.modifiers == kNoModifier && focused_ >= 0;
}

void Table::Post(ControlEventType type) const {
    Event report;
    report.kind = EventKind::ControlEvent;
    report.window = window_;
    report.source = id_;
    report.type = type;
    PostEvent(report);
}

template <typename Change>
void Table::Quietly(Change change) {
    const bool was = quiet_;
    quiet_ = true;
    change();
    quiet_ = was;
}

void Table::MoveFocus(int row) {
    if (row >= 0) {
        ListView_SetItemState(list_, row, LVIS_FOCUSED, LVIS_FOCUSED);
        ListView_SetSelectionMark(list_, row);
    } else if (focused_ >= 0) {
        ListView_SetItemState(list_, focused_, 0, LVIS_FOCUSED);
    }
}

void Table::SetRowCount(int count) {
    Quietly([&] {
        // No rows first: the list lets go of the selection and the focus of the rows it drops
        // at once, where telling it to deselect every row would cost it a step per row.
        ListView_SetItemCountEx(list_, 0, 0);
        count_ = std::max(0, count);
        selected_.assign(static_cast<std::size_t>(count_), 0);
        focused_ = -1;
        ListView_SetItemCountEx(list_, count_, 0);
        ListView_SetSelectionMark(list_, -1);
        if (count_ > 0) {
            ListView_EnsureVisible(list_, 0, FALSE);
        }
    });
    InvalidateRect(list_, nullptr, TRUE);
}

void Table::Refresh(int first, int last) {
    // Only what is in sight is drawn again: the control would otherwise work through every row
    // of the range.
    const int top = ListView_GetTopIndex(list_);
    const int bottom = top + ListView_GetCountPerPage(list_);
    first = std::max({first, top, 0});
    last = std::min({last, bottom, count_ - 1});
    if (first <= last) {
        ListView_RedrawItems(list_, first, last);
    }
}

std::vector<int> Table::SelectedRows() const {
    std::vector<int> rows;
    for (std::size_t row = 0; row < selected_.size(); ++row) {
        if (selected_[row] != 0) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

bool Table::IsRowSelected(int row) const {
    return row >= 0 && row < count_ && selected_[static_cast<std::size_t>(row)] != 0;
}

void Table::DeselectAll() {
    const std::vector<int> rows = SelectedRows();
    // A few rows one by one: the list would otherwise take a step for each of its rows.
    if (rows.size() > kRowsDeselectedOneByOne) {
        ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
        return;
    }
    for (int row : rows) {
        ListView_SetItemState(list_, row, 0, LVIS_SELECTED);
    }
}

void Table::SetFocusedRow(int row) {
    Quietly([&] {
        DeselectAll();
        if (row < 0 || row >= count_) {
            MoveFocus(-1);
            return;
        }
        ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetSelectionMark(list_, row);
        ListView_EnsureVisible(list_, row, FALSE);
    });
}

void Table::SetRowSelected(int row, bool selected) {
    if (row < 0 || row >= count_) {
        return;
    }
    Quietly(
        [&] { ListView_SetItemState(list_, row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED); });
}

void Table::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < static_cast<int>(columns_.size()) && width >= 0) {
        ListView_SetColumnWidth(list_, column, width);
    }
}

int Table::ColumnWidth(int column) const {
    if (column < 0 || column >= static_cast<int>(columns_.size())) {
        return 0;
    }
    return ListView_GetColumnWidth(list_, column);
}

Geometry Table::FocusedRowArea() {
    return ShownRowArea(list_, focused_, WindowHandle(window_));
}

}  // namespace platform::win32
