// One Windows file list: a SysListView32 in owner-data mode over the list's own rows, the
// folder it shows and watches, and the reports it queues for the program. The object belongs
// to its window and goes with it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/events.h"
#include "platform/filelist/row.h"
#include "platform/filelist/row_order.h"
#include "platform/filelist/win32/drop_target_win32.h"
#include "platform/filelist/win32/folder_watcher_win32.h"
#include "platform/filelist/win32/row_selection_win32.h"
#include "platform/keys.h"
#include "platform/types.h"
#include "platform/win32/handles.h"
#include "platform/win32/window_object.h"

namespace platform::filelist::win32 {

// One re-list under way. The worker owns `rows` and `costMs` until it posts that it is done;
// the list reads them only after joining it.
struct RelistJob {
    std::uint64_t generation = 0;
    std::thread worker;
    std::vector<Row> rows;
    std::int64_t costMs = 0;
};

// The list view's object, which its window owns and ends with itself.
class FileList : public platform::win32::WindowObject {
public:
    // Makes the list on the layer's current parent and registers it as control `id`; nullptr
    // when the system refuses. `flags` takes kGridLines and kBorderSunken.
    static FileList* Create(int id, int x, int y, int width, int height, unsigned flags);
    // The list whose window `list` is, nullptr for any other window.
    static FileList* Of(HWND list);

    HWND Handle() const { return list_; }

    // Shows the folder text's folder (with its pattern) or, for "", the drive list. The folder
    // is read on a worker while the windows keep repainting; queues nothing.
    void ShowFolderText(const std::string& text);
    const std::string& Folder() const { return folder_; }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const Row* RowAt(int row) const;
    int RowState(int row) const;
    void SetRowSelected(int row, bool selected);
    int FirstSelectedRow() const;

    void SetViewMode(int mode);
    int ViewMode() const;
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    bool HasGridLines() const;
    // A click on the column's header: a new column sorts ascending, the same one flips.
    void SortByColumn(int column);
    Geometry FocusedRowArea();
    void EnableDrop();

private:
    // What a re-list or a sort keeps: the selection and the focus, by name.
    struct ViewState {
        std::vector<std::string> selected;
        std::string focused;
    };

    // Made and ended only with its window.
    friend struct std::default_delete<FileList>;
    FileList(int id, HWND list, unsigned flags);
    ~FileList() override;

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
    void WindowEnding() override;
    bool ParentMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool Notified(const NMHDR& header, LRESULT& result);
    void FillDisplayInfo(LVITEMW& item) const;
    int FindRow(const NMLVFINDITEMW& find) const;
    bool KeepsKey(const KeyStroke& stroke) const;

    void Post(ControlEventType type) const;
    // The focus row as the program or the user set it last (-1: none), even before the control
    // was told of it.
    int FocusedRow() const;
    // Hands the control the selection and the focus row the program set: a run of selections
    // (select-all) then costs the control one step, and its focus row, which it redraws, moves
    // once.
    void ApplyProgramChanges();
    void LaterApplyProgramChanges();
    // Gives row `row` the control's focus (-1: no row) where the list is scrolled now: some
    // versions of the control scroll to a row that gets the focus.
    void MoveControlFocus(int row);
    // Taking the keyboard's focus, the list gives the first row the focus when no row has it
    // (without selecting it).
    void FocusFirstRowIfNone();
    // Double click or Enter on a row: a folder, ".." or a drive opens here, a file is reported.
    void Activate(int row);
    void OpenLater(int row);
    void OpenPending();

    void ShowRows(std::vector<Row> rows, bool keepScroll);
    ViewState CaptureState() const;
    void RestoreState(const ViewState& state);
    void ShowSortArrows();

    void WatchReported(std::uint64_t watch, bool letGo);
    // Watches the folder shown again and re-reads it: what happened while it was not watched
    // is shown.
    void WatchAgain();
    LRESULT DeviceChanged(WPARAM event, LPARAM data);
    void WatchedFolderChanged();
    void StartRelist();
    void RelistDone(std::uint64_t generation);
    bool Relisting() const;

    const int id_;
    const HWND list_;
    int window_ = -1;  // the window the list was made for
    std::vector<Row> rows_;
    SortOrder order_;
    std::string folder_;
    std::string pattern_;
    // Changes made by the list itself (a new folder, a re-list, a sort) are not the user's.
    bool quiet_ = false;
    RowSelection selection_;
    bool changesPosted_ = false;
    bool focusPending_ = false;
    int pendingFocus_ = -1;
    // The control's focus row, as its notifications tell it (asking it would cost a search of
    // its rows each time under Wine).
    int controlFocus_ = -1;
    // A double click's row, opened once the list has finished with the click.
    bool openPending_ = false;
    int pendingRow_ = -1;
    std::string pendingName_;
    platform::win32::ComPtr<FileDropTarget> dropTarget_;  // while the list accepts drops
    // Re-lists on workers: only the one of the current generation is shown.
    std::vector<std::unique_ptr<RelistJob>> relists_;
    std::uint64_t relistGeneration_ = 0;
    bool relistWanted_ = false;
    // The watch of the folder shown; its reports are the only ones taken up.
    std::uint64_t watch_ = 0;
    // The watch let go of the folder because the system asked whether its volume may go: it
    // is watched again once the system has said what became of the volume.
    bool deviceLetGo_ = false;
    // Last: its thread stops first, so no report arrives for a list that is going.
    FolderWatcher watcher_;
};

// The list registered as control `id`, nullptr when `id` is no file list.
FileList* FileListOf(int id);

}  // namespace platform::filelist::win32
