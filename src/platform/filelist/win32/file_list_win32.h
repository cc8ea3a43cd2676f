// One Windows file list: a SysListView32 in owner-data mode showing the list's core, the folder
// it reads and watches for the core, and the reports it queues for the program. The object
// belongs to its window and goes with it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/events.h"
#include "platform/filelist/core/list_core.h"
#include "platform/filelist/win32/drop_target_win32.h"
#include "platform/filelist/win32/folder_watcher_win32.h"
#include "platform/filelist/win32/row_reader_win32.h"
#include "platform/keys.h"
#include "platform/types.h"
#include "platform/win32/handles.h"
#include "platform/win32/window_object.h"

namespace platform::filelist::win32 {

// One re-list under way. The worker owns `rows` and `cost` until it posts that it is done; the
// list reads them only after joining it.
struct RelistJob {
    std::uint64_t ticket = 0;  // the core's number of this re-list
    std::thread worker;
    std::vector<Row> rows;
    std::chrono::milliseconds cost{0};
};

// The list view's object, which its window owns and ends with itself.
class FileList : public platform::win32::WindowObject, private ListCoreView {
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
    ListCore& Core() { return core_; }
    const ListCore& Core() const { return core_; }
    const std::string& Folder() const { return core_.Folder(); }

    int RowCount() const { return core_.RowCount(); }
    const Row* RowAt(int row) const { return core_.RowAt(row); }
    int RowState(int row) const { return core_.RowState(row); }
    void SetRowSelected(int row, bool selected) { core_.SetRowSelected(row, selected); }
    int FirstSelectedRow() const { return core_.FirstSelectedRow(); }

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
    void NoteControlChange(const NMLISTVIEW& change);
    // A marked row's name in its mark's colour; nothing drawn otherwise while no marks are set.
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) const;

    void RowsChanging(RowsChange change) override;
    void RowsChanged(RowsChange change) override;
    void ProgramChangesWaiting() override;
    void MarksChanged() override;
    void FollowMarks();
    void OpenFolderText(const std::string& text) override { ShowFolderText(text); }
    void Report(Event report) override;

    // Hands the control the selection and the focus row the program set: a run of selections
    // (select-all) then costs the control one step, and its focus row, which it redraws, moves
    // once.
    void ApplyProgramChanges();
    // Gives row `row` the control's focus (-1: no row) where the list is scrolled now: some
    // versions of the control scroll to a row that gets the focus.
    void MoveControlFocus(int row);
    // Taking the keyboard's focus, the list gives the first row the focus when no row has it
    // (without selecting it).
    void FocusFirstRowIfNone();
    // A double click's row opens once the control has finished with the click.
    void OpenLater(int row);
    void OpenPending();

    void ShowSortArrows();

    void WatchReported(std::uint64_t watch, bool letGo);
    // Watches the folder shown again and re-reads it: what happened while it was not watched
    // is shown.
    void WatchAgain();
    LRESULT DeviceChanged(WPARAM event, LPARAM data);
    void WatchedFolderChanged();
    // Starts the re-list the core wants, now or when its pacing allows.
    void StartWantedRelist();
    void StartRelist(std::uint64_t ticket);
    void RelistDone(std::uint64_t ticket);

    const HWND list_;
    int window_ = -1;  // the window the list was made for
    ListCore core_;
    bool changesPosted_ = false;
    // The control's focus row, as its notifications tell it (asking it would cost a search of
    // its rows each time under Wine).
    int controlFocus_ = -1;
    // A folder is read or the rows sorted on a worker: no re-list starts meanwhile.
    bool busy_ = false;
    // Says a marked row's state to screen readers, while marks are set.
    platform::win32::ComPtr<RowReader> rowReader_;
    // A double click's row, opened once the list has finished with the click.
    bool openPending_ = false;
    int pendingRow_ = -1;
    std::string pendingName_;
    platform::win32::ComPtr<FileDropTarget> dropTarget_;  // while the list accepts drops
    // Re-lists on workers, to be joined; only the one the core still wants is shown.
    std::vector<std::unique_ptr<RelistJob>> relists_;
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
