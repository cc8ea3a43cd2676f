/*
 * Drives one owner-data list view: the control asks by notification for texts, icons and typed
 * searches, and the answers are worked out from the rows the core holds. Selection and focus
 * travel both ways. The control's reports are noted in the core, while what the program sets waits
 * in the core until ApplyProgramChanges hands it to the control. Key and mouse messages hand it
 * over before they are handled, and a posted message does so otherwise. Work that must wait for
 * the present call to end, such as opening a double-clicked row, is posted to the list's own
 * window.
 */
#include "platform/filelist/win32/file_list_win32.h"

#include <algorithm>
#include <unordered_map>

#include "platform/controls.h"
#include "platform/filelist.h"
#include "platform/filelist/core/columns.h"
#include "platform/filelist/core/windows_folder_text.h"
#include "platform/filelist/win32/column_texts_win32.h"
#include "platform/filelist/win32/drive_roots_win32.h"
#include "platform/filelist/win32/drop_target_win32.h"
#include "platform/filelist/win32/file_list_messages_win32.h"
#include "platform/filelist/win32/shell_types_win32.h"
#include "platform/files/wtf8.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/layer.h"
#include "platform/win32/list_view_rows.h"

namespace platform::filelist::win32 {
namespace {

// The lists by their windows, for the calls that come by the list's number (a property of the
// window would cost a round trip to the window server under Wine, for each row of a
// select-all). The user-interface thread's only.
std::unordered_map<HWND, FileList*>& Lists() {
    static std::unordered_map<HWND, FileList*> lists;
    return lists;
}

// The sizes on the right.
constexpr std::array<int, kColumnCount> kColumnFormats = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_LEFT,
                                                          LVCFMT_LEFT};

// The list's display-mode values 0 to 3 and the control's views.
constexpr std::array<DWORD, 4> kViewStyles = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};

constexpr DWORD kExtendedStyles = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;

// Past this many rows changed at once, the list is drawn once afterwards.
constexpr std::size_t kRowsDrawnOneByOne = 64;

// GetKeyState sets the top bit of its signed result while a key is down, so a negative value means
// held. It tells the state as of the message being handled, not of this instant.
bool NoModifierHeld() {
    return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// Alt must be up as well: AltGr arrives as Ctrl and Alt together, and a character typed with it is
// no Ctrl shortcut.
bool OnlyControlHeld() {
    return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
}

bool MouseButtonHeld() {
    return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 ||
           GetKeyState(VK_MBUTTON) < 0;
}

// The character Ctrl+A types.
constexpr WPARAM kControlA = 0x01;

}  // namespace

// The pointer returned does not own the list. Both failures after the parent check leave no window
// behind and no entry in Lists().
FileList* FileList::Create(int id, int x, int y, int width, int height, unsigned flags) {
    HWND parent = platform::win32::CurrentControlParent();
    if (parent == nullptr) {
        return nullptr;
    }
    // Owner data: the control asks for what it shows, the rows stay here. The selection stays
    // visible without the focus; the system's image lists are shared, never destroyed.
    const DWORD style = WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS |
                        LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE;
    HWND list = CreateWindowExW((flags & kBorderSunken) != 0 ? WS_EX_CLIENTEDGE : 0, WC_LISTVIEWW,
                                L"", style, x, y, width, height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    if (list == nullptr) {
        return nullptr;
    }
    // The list belongs to its window from now on, which ends it with itself.
    FileList* made =
        WindowObject::Subclass(list, std::unique_ptr<FileList>(new FileList(id, list, flags)));
    // Without its object the window could answer none of the control's questions, so it goes too.
    if (made == nullptr) {
        DestroyWindow(list);
        return nullptr;
    }
    // Entered only once the object is attached; WindowEnding takes the entry out again.
    Lists()[list] = made;
    platform::win32::RegisterControl(id, list);
    // Looked up by the control's number, so it has to follow the registration. Report puts it on
    // each event.
    made->window_ = platform::win32::ControlWindow(id);
    return made;
}

// Uses find, not the index operator, which would add an empty entry for each foreign window asked
// about.
FileList* FileList::Of(HWND list) {
    const auto found = Lists().find(list);
    return found == Lists().end() ? nullptr : found->second;
}

FileList::FileList(int id, HWND list, unsigned flags)
    : list_(list),
      core_(id, kWindowsFolderRules, *this),
      watcher_(
          [list](std::uint64_t watch, FolderWatcher::Report report) {
              // Posting brings the report to the window's own thread. The callback holds the
              // window's handle and not the object; the watch's number travels along so that
              // WatchReported can tell which watch spoke.
              PostMessageW(list, kWatchedFolderChanged, static_cast<WPARAM>(watch),
                           report == FolderWatcher::Report::LetGo ? 1 : 0);
          },
          list) {
    KeepDriveErrorsQuiet();
    // The second argument is the mask of styles to change. The grid-line bit is always in it, so a
    // list made without kGridLines has that bit cleared, not just left alone.
    ListView_SetExtendedListViewStyleEx(
        list_, kExtendedStyles | LVS_EX_GRIDLINES,
        kExtendedStyles | ((flags & kGridLines) != 0 ? LVS_EX_GRIDLINES : 0));
    ListView_SetImageList(list_, ShellTypes::SmallImages(), LVSIL_SMALL);
    ListView_SetImageList(list_, ShellTypes::LargeImages(), LVSIL_NORMAL);
    for (std::size_t i = 0; i < kColumnFormats.size(); ++i) {
        std::wstring title = wtf8::ToWide(kColumnTitles[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = kColumnFormats[i];
        column.cx = kColumnStartWidths[i];
        column.pszText = title.data();
        // This number comes back as iSubItem in display requests and header clicks, so it has to
        // stay the index into the column tables.
        column.iSubItem = static_cast<int>(i);
        ListView_InsertColumn(list_, static_cast<int>(i), &column);
    }
    // Edits the header's items, so the columns must exist by now.
    ShowSortArrows();
    // A list view sends its notifications to its parent, so this handler is the way they reach the
    // object.
    platform::win32::SetParentMessageHandler(
        list_, [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return ParentMessage(message, wParam, lParam, result);
        });
    platform::win32::SetKeyKeeper(list_,
                                  [this](const KeyStroke& stroke) { return KeepsKey(stroke); });
}

// From here on Of answers nullptr for this window, so no caller gets a pointer to an object about
// to end.
void FileList::WindowEnding() {
    Lists().erase(list_);
}

// A case that returns has dealt with the message; one that breaks passes it on to the control's
// own handling.
LRESULT FileList::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    // The user acts on what the program selected, even before the control was told.
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
        (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == kApplyProgramChanges) {
        ApplyProgramChanges();
    }
    switch (message) {
        case WM_GETDLGCODE:
            // Enter belongs to the list (it opens a folder row), not to a dialog's button.
            return platform::win32::WithEnterWanted(PassOn(message, wParam, lParam), wParam,
                                                    lParam);
        case WM_KEYDOWN:
            if (wParam == VK_RETURN && NoModifierHeld()) {
                core_.Activate(core_.FocusRow());
                return 0;
            }
            // Backspace goes up one folder, as the ".." row does.
            if (wParam == VK_BACK && NoModifierHeld()) {
                core_.ActivateParent();
                return 0;
            }
            // Ctrl+A selects every row, ".." included, as the lists of the desktops do.
            if (wParam == 'A' && OnlyControlHeld()) {
                // Index -1 means all items in one step. No Quiet guard is set, since this is the
                // user's own act: the control's notification reaches the core as one for a click
                // would.
                ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
                return 0;
            }
            break;
        case WM_CHAR:
            // Their key presses were handled above; as characters they would start a search.
            if (wParam == L'\r' || wParam == L'\b' || wParam == kControlA) {
                return 0;
            }
            break;
        case WM_SETFOCUS: {
            // The control takes the focus in first; only then is a first row chosen, and the
            // control's own answer is returned.
            const LRESULT result = PassOn(message, wParam, lParam);
            FocusFirstRowIfNone();
            return result;
        }
        case WM_DESTROY:
            // The registration hangs on the window's handle, so it is revoked while the window
            // still exists. Detach comes before Reset because giving up this reference does not
            // end the object if someone else still holds one.
            if (dropTarget_) {
                RevokeDragDrop(list_);
                dropTarget_->Detach();
                dropTarget_.Reset();
            }
            // The list's descriptions are unhooked before the reader is detached and released, so
            // nothing is sent to a reader already let go.
            if (rowReader_) {
                platform::win32::SetAccessibleItemDescriptions(list_, nullptr);
                rowReader_->Detach();
                rowReader_.Reset();
            }
            break;
        case WM_TIMER:
            if (wParam == kRelistTimer) {
                // A window timer repeats until it is killed. Killing it before the call, not
                // after, spares a timer set anew during the call.
                KillTimer(list_, kRelistTimer);
                StartWantedRelist();
                return 0;
            }
            break;
        case kWatchedFolderChanged:
            WatchReported(static_cast<std::uint64_t>(wParam), lParam != 0);
            return 0;
        case WM_DEVICECHANGE:
            return DeviceChanged(wParam, lParam);
        case kRelistDone:
            RelistDone(static_cast<std::uint64_t>(wParam));
            return 0;
        case kOpenRow:
            OpenPending();
            return 0;
        case kApplyProgramChanges:
            // The work was done ahead of the switch; the message needs nothing more.
            return 0;
        default:
            break;
    }
    return PassOn(message, wParam, lParam);
}

bool FileList::ParentMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message == WM_NOTIFY) {
        return Notified(*reinterpret_cast<const NMHDR*>(lParam), result);
    }
    // The menu keys reach the program as key strokes; a right click as RightClick.
    if (message == WM_CONTEXTMENU) {
        result = 0;
        return true;
    }
    return false;
}

// NMHDR is the first member of the larger notification structures, so the header is cast to the
// full one once its code tells which it is. The constness is cast away where the control expects
// its answer written into the structure. False means the notification was not taken.
bool FileList::Notified(const NMHDR& header, LRESULT& result) {
    result = 0;
    switch (header.code) {
        case LVN_GETDISPINFOW:
            FillDisplayInfo(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
            return true;
        case LVN_ODFINDITEMW:
            result = FindRow(reinterpret_cast<const NMLVFINDITEMW&>(header));
            return true;
        case LVN_ITEMCHANGED:
            NoteControlChange(reinterpret_cast<const NMLISTVIEW&>(header));
            return true;
        case LVN_ODSTATECHANGED: {
            const auto& range = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
            // The exclusive-or keeps the bits that changed, so a range whose selection stayed the
            // same is not noted. Old state 0 and new state LVIS_SELECTED, as after a Shift+click,
            // notes rows iFrom to iTo, both included, as selected.
            if (((range.uOldState ^ range.uNewState) & LVIS_SELECTED) != 0) {
                core_.NoteViewSelection(range.iFrom, range.iTo,
                                        (range.uNewState & LVIS_SELECTED) != 0);
            }
            core_.ViewChanged();
            return true;
        }
        case NM_CUSTOMDRAW:
            result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
            return true;
        case LVN_COLUMNCLICK:
            SortByColumn(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
            return true;
        case LVN_BEGINDRAG:
            // The program decides what is dragged and starts the drag itself.
            core_.Post(ControlEventType::DragStart);
            return true;
        case NM_CLICK:
            core_.Post(ControlEventType::LeftClick);
            return true;
        case NM_DBLCLK:
            OpenLater(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
            return true;
        case NM_RCLICK:
            core_.Post(ControlEventType::RightClick);
            return true;
        case NM_RDBLCLK:
            core_.Post(ControlEventType::RightDoubleClick);
            return true;
        default:
            return false;
    }
}

// Selection and focus can change in one report: both are noted in the core first, then ViewChanged
// is called once for the two.
void FileList::NoteControlChange(const NMLISTVIEW& change) {
    if (!platform::win32::ReportsSelectionOrFocus(change)) {
        return;
    }
    if (const auto chosen = platform::win32::SelectionInReport(change, RowCount())) {
        core_.NoteViewSelection(chosen->from, chosen->to, chosen->selected);
    }
    if (const int focus = platform::win32::FocusAfterReport(change, controlFocus_);
        focus != controlFocus_) {
        // Recorded without regard to a Quiet guard, so the field also follows focus moves the list
        // makes itself.
        controlFocus_ = focus;
        core_.NoteViewFocus(focus);
    }
    core_.ViewChanged();
}

// The control asks in stages. The answer to the first, for the whole list, decides whether it asks
// again for each row, so a list without marks costs a single call per drawing. CDRF_NEWFONT makes
// the control take up the changed text colour.
LRESULT FileList::CustomDraw(NMLVCUSTOMDRAW& draw) const {
    if (!core_.HasMarks()) {
        return CDRF_DODEFAULT;
    }
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        return CDRF_NOTIFYITEMDRAW;
    }
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const FileListMark* mark = core_.MarkAt(static_cast<int>(draw.nmcd.dwItemSpec));
        if (mark != nullptr && mark->tinted) {
            draw.clrText = RGB(mark->tint.r, mark->tint.g, mark->tint.b);
            return CDRF_NEWFONT;
        }
    }
    return CDRF_DODEFAULT;
}

// Fills in only what the mask asks for. A request for a row the core does not have leaves the item
// as it came.
void FileList::FillDisplayInfo(LVITEMW& item) const {
    const Row* row = RowAt(item.iItem);
    if (row == nullptr) {
        return;
    }
    if ((item.mask & LVIF_TEXT) != 0) {
        platform::win32::PutCellText(item, CellText(*row, item.iSubItem));
    }
    if ((item.mask & LVIF_IMAGE) != 0) {
        item.iImage = ShellTypes::Shared().IconIndex(row->type, row->name);
    }
}

// Walks all rows once from the start row. With 5 rows and start 3 the order is 3, 4, 0, 1, 2;
// without LVFI_WRAP the walk ends on reaching row 0, after 3 and 4. Answers -1 when no row fits.
int FileList::FindRow(const NMLVFINDITEMW& find) const {
    // Typing a name jumps to the next row that begins with it, from the given row on.
    if ((find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || find.lvfi.psz == nullptr ||
        RowCount() == 0) {
        return -1;
    }
    const std::wstring typed = find.lvfi.psz;
    const bool partial = (find.lvfi.flags & LVFI_PARTIAL) != 0;
    const int count = RowCount();
    // The control may give a start outside the rows: 5 with 5 rows becomes 4. The empty list had
    // to be turned away above, as clamp needs a lower bound no greater than the upper.
    const int start = std::clamp(find.iStart, 0, count - 1);
    for (int step = 0; step < count; ++step) {
        const int row = (start + step) % count;
        if (step > 0 && row == 0 && (find.lvfi.flags & LVFI_WRAP) == 0 && start != 0) {
            break;
        }
        const std::wstring name = wtf8::ToWide(RowAt(row)->name);
        // For a partial search only the beginning of the name is compared: typed "do" against
        // "Documents" gives length 2, and "Do" equals "do" with case ignored. A name shorter than
        // the typed text cannot begin with it and is skipped below.
        const int length = partial ? static_cast<int>(std::min(name.size(), typed.size()))
                                   : static_cast<int>(name.size());
        if (partial && name.size() < typed.size()) {
            continue;
        }
        if (CompareStringEx(L"fr-FR", NORM_IGNORECASE, name.data(), length, typed.data(),
                            static_cast<int>(typed.size()), nullptr, nullptr, 0) == CSTR_EQUAL) {
            return row;
        }
    }
    return -1;
}

// True for plain Enter on a folder row only; on a file row, or with a modifier held, the answer is
// false.
bool FileList::KeepsKey(const KeyStroke& stroke) const {
    return stroke.key == Key::Enter && stroke.modifiers == kNoModifier && core_.FocusOnFolder();
}

void FileList::Report(Event report) {
    report.window = window_;
    PostEvent(report);
}

// One message serves any number of changes: a program selecting 500 rows in a loop posts once. If
// a key or click applies them earlier, the posted message finds nothing waiting.
void FileList::ProgramChangesWaiting() {
    if (!changesPosted_) {
        changesPosted_ = true;
        PostMessageW(list_, kApplyProgramChanges, 0, 0);
    }
}

void FileList::ApplyProgramChanges() {
    // Cleared before the early return too; otherwise a later change would post no message.
    changesPosted_ = false;
    if (!core_.ProgramChangesWait()) {
        return;
    }
    // The program's changes were reported when it made them.
    const ListCore::Quiet quiet(core_);
    // The guard lasts to the end of the function, since the control sends its notifications from
    // within the calls below.
    const RowSelection::Push push = core_.TakeProgramChanges();
    // Many rows change at once: drawn once afterwards, not row by row.
    const bool many = push.kind == RowSelection::Push::Kind::SelectAll ||
                      push.kind == RowSelection::Push::Kind::DeselectAll ||
                      push.rows.size() > kRowsDrawnOneByOne;
    // A push of 64 single rows is still drawn as it goes, one of 65 is not. Selecting or
    // deselecting all counts as many, however short the list.
    if (many) {
        SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    }
    switch (push.kind) {
        case RowSelection::Push::Kind::SelectAll:
            ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
            break;
        case RowSelection::Push::Kind::DeselectAll:
            // The mask limits the change to the selection bit, so the focus row keeps its focus.
            ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
            break;
        case RowSelection::Push::Kind::Rows:
            for (const auto& [row, selected] : push.rows) {
                ListView_SetItemState(list_, row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
            }
            break;
        case RowSelection::Push::Kind::Nothing:
            break;
    }
    if (many) {
        SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        // Turning drawing back on does not repaint what changed meanwhile.
        InvalidateRect(list_, nullptr, FALSE);
    }
    if (push.focusMoved) {
        MoveControlFocus(push.focus);
    }
}

void FileList::FocusFirstRowIfNone() {
    // The keyboard's arrows then go on from the first row (".."), as in the lists of the
    // desktops; a click gives the focus to the row clicked instead.
    if (core_.FocusRow() >= 0 || RowCount() == 0 || MouseButtonHeld()) {
        return;
    }
    // The list gives this focus by itself, so it is guarded like a change the program made.
    const ListCore::Quiet quiet(core_);
    MoveControlFocus(0);
}

// Row 0 serves as the measure of scrolling: its place is taken before and after the focus moves,
// and the difference is scrolled back. If its top went from 24 to -176, the control scrolled down
// by 200, and scrolling by -176 - 24 = -200 undoes it.
void FileList::MoveControlFocus(int row) {
    RECT before{};
    const bool anyRow = ListView_GetItemRect(list_, 0, &before, LVIR_BOUNDS);
    if (row >= 0) {
        ListView_SetItemState(list_, row, LVIS_FOCUSED, LVIS_FOCUSED);
        // The mark is where a Shift selection starts, so the next one extends from the new focus
        // row.
        ListView_SetSelectionMark(list_, row);
    } else if (controlFocus_ >= 0) {
        // Taking the focus away needs the row that has it, which controlFocus_ remembers.
        ListView_SetItemState(list_, controlFocus_, 0, LVIS_FOCUSED);
    }
    RECT after{};
    if (anyRow && ListView_GetItemRect(list_, 0, &after, LVIR_BOUNDS) &&
        (after.left != before.left || after.top != before.top)) {
        ListView_Scroll(list_, after.left - before.left, after.top - before.top);
    }
}

void FileList::SetViewMode(int mode) {
    // The mode indexes kViewStyles below, so anything out of range is ignored here.
    if (mode < kViewLargeIcons || mode > kViewDetails) {
        return;
    }
    ApplyProgramChanges();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(list_, GWL_STYLE));
    // The view is a number in the style's low bits, not a set of flags, so the old one must be
    // cleared first. Adding small icons (2) to details (1) would give 3, the list view.
    const DWORD wanted = (style & ~LVS_TYPEMASK) | kViewStyles[static_cast<std::size_t>(mode)];
    if (wanted != style) {
        SetWindowLongPtrW(list_, GWL_STYLE, static_cast<LONG_PTR>(wanted));
        // The new view lays its rows out elsewhere: what the old one drew goes (under Wine it
        // stayed below the new rows).
        InvalidateRect(list_, nullptr, TRUE);
    }
    // The new layout may have put the focus row out of sight.
    if (const int focused = core_.FocusRow(); focused >= 0) {
        ListView_EnsureVisible(list_, focused, FALSE);
    }
}

int FileList::ViewMode() const {
    const auto view = static_cast<DWORD>(GetWindowLongPtrW(list_, GWL_STYLE)) & LVS_TYPEMASK;
    const auto found = std::find(kViewStyles.begin(), kViewStyles.end(), view);
    return found == kViewStyles.end() ? kViewDetails
                                      : static_cast<int>(found - kViewStyles.begin());
}

void FileList::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= kColumnCount || width < 0) {
        return;
    }
    // The details view's column itself, whichever view is shown (in the list view, the
    // width message would set the width of its own columns).
    LVCOLUMNW settings{};
    // With only the width in the mask, the column's title and alignment stay.
    settings.mask = LVCF_WIDTH;
    settings.cx = width;
    ListView_SetColumn(list_, column, &settings);
}

int FileList::ColumnWidth(int column) const {
    if (column < 0 || column >= kColumnCount) {
        return 0;
    }
    LVCOLUMNW settings{};
    settings.mask = LVCF_WIDTH;
    return ListView_GetColumn(list_, column, &settings) ? settings.cx : 0;
}

bool FileList::HasGridLines() const {
    return (ListView_GetExtendedListViewStyle(list_) & LVS_EX_GRIDLINES) != 0;
}

// Every column is rewritten, so the arrow of the former sort column goes. Each format is read
// first and only its arrow bits change, which keeps text and alignment. Sorted by column 1
// descending, column 1 gets HDF_SORTDOWN and the others no arrow.
void FileList::ShowSortArrows() {
    HWND header = ListView_GetHeader(list_);
    for (int column = 0; column < kColumnCount; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        Header_GetItem(header, column, &item);
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == core_.Order().column) {
            item.fmt |= core_.Order().descending ? HDF_SORTDOWN : HDF_SORTUP;
        }
        Header_SetItem(header, column, &item);
    }
}

Geometry FileList::FocusedRowArea() {
    // The row comes from the core and its place from the control, so the two must agree first.
    ApplyProgramChanges();
    return platform::win32::ShownRowArea(list_, core_.FocusRow(),
                                         platform::win32::WindowHandle(window_));
}

void FileList::EnableDrop() {
    if (dropTarget_) {
        return;
    }
    dropTarget_.Attach(new FileDropTarget(
        [this](std::vector<std::string> paths) { core_.PostDrop(std::move(paths)); }));
    if (FAILED(RegisterDragDrop(list_, dropTarget_.Get()))) {
        // Set back to empty, so a held target means a registered one: WM_DESTROY revokes nothing
        // that was refused, and a later call tries again.
        dropTarget_->Detach();
        dropTarget_.Reset();
    }
}

void FileList::OpenLater(int row) {
    // Without a row under the click, the program gets the double click as an event and nothing is
    // opened.
    const Row* entry = RowAt(row);
    if (entry == nullptr) {
        core_.Post(ControlEventType::LeftDoubleClick);
        return;
    }
    // The control has not finished with the click yet: its rows change only once it has.
    openPending_ = true;
    // A second double click before the message arrives replaces the first: the later row opens,
    // and the second message finds nothing pending.
    pendingRow_ = row;
    pendingName_ = entry->name;
    PostMessageW(list_, kOpenRow, 0, 0);
}

void FileList::OpenPending() {
    if (!openPending_) {
        return;
    }
    openPending_ = false;
    // A re-list may have come in between: the row is found again by its name.
    int row = pendingRow_;
    // The old place is tried first, as it mostly still holds. If "docs" moved from row 5 to 6, row
    // 5 has another name and the search gives 6; if it is gone, nothing opens.
    if (const Row* entry = RowAt(row); entry == nullptr || entry->name != pendingName_) {
        row = core_.RowNamed(pendingName_);
        if (row < 0) {
            return;
        }
    }
    core_.Activate(row);
}

}  // namespace platform::filelist::win32
