// A window holding one Windows file list over a small real folder, the list read back as a
// user's tools read it (the list view's own messages), and the reports it queued.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files/wtf8.h"
#include "platform/toolkit.h"
#include "platform/win32/layer.h"
#include "platform/windows.h"
#include "win32/support/win_toolkit.h"
#include "win32/support/win_tree.h"

namespace filelist_win32_test {

inline constexpr int kWindow = 0;
inline constexpr int kList = 42;

// Two folders and three files, names in mixed case, to see order and kinds.
inline void MixedFolder(win_test::WinTree& t) {
    t.MakeDir("beta");
    t.MakeDir("Alpha");
    t.MakeFile("zeta.txt", "z");
    t.MakeFile("Gamma.txt", "gg");
    t.MakeFile("delta.md", "ddd");
}

// One window for all the tests of a suite (the system takes its time to show a window); each
// test makes its own list, which takes the place of the one before.
class FileListFixture : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        platform::OpenWindow(kWindow, 640, 480, "Liste", platform::kWindowSystemMenu);
    }
    static void TearDownTestSuite() { platform::CloseWindowById(kWindow); }
    void SetUp() override {
        ASSERT_NE(platform::win32::WindowHandle(kWindow), nullptr);
        platform::UseWindowForControls(kWindow);
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        platform::DeliverKeyStrokes(kWindow, {});
        DestroyWindow(List());
        platform::DiscardPendingEvents();
    }

    void Create(const std::string& folderText, unsigned flags = 0, int id = kList, int x = 0) {
        ASSERT_TRUE(platform::CreateFileList(id, x, 0, 600, 400, folderText, flags));
        platform::DiscardPendingEvents();
    }

    static HWND List(int id = kList) { return platform::win32::ControlHandle(id); }

    // A cell's text as the control shows it (it asks the list's rows for it).
    static std::string Cell(int row, int column, int id = kList) {
        wchar_t text[520] = L"";
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 520;
        SendMessageW(List(id), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return platform::wtf8::FromWide(text);
    }

    static int Shown(int id = kList) {
        return static_cast<int>(SendMessageW(List(id), LVM_GETITEMCOUNT, 0, 0));
    }

    // The first column of every row, in the order the control shows them.
    static std::vector<std::string> Names(int id = kList) {
        std::vector<std::string> names;
        for (int row = 0; row < Shown(id); ++row) {
            names.push_back(Cell(row, platform::kColumnName, id));
        }
        return names;
    }

    static int RowOf(const std::string& name, int id = kList) {
        for (int row = 0; row < Shown(id); ++row) {
            if (Cell(row, platform::kColumnName, id) == name) {
                return row;
            }
        }
        return -1;
    }

    // The control's own state, once the program's call is over.
    static bool IsSelected(int row) {
        platform::ProcessPendingToolkitEvents();
        return ListView_GetItemState(List(), row, LVIS_SELECTED) != 0;
    }
    // The control's focus row once the program's call is over.
    static int FocusedRow() {
        platform::ProcessPendingToolkitEvents();
        return ListView_GetNextItem(List(), -1, LVNI_FOCUSED);
    }

    // Every report queued so far, without waiting.
    static std::vector<platform::Event> TakeEvents() {
        platform::ProcessPendingToolkitEvents();
        std::vector<platform::Event> events;
        while (platform::HasPendingEvents()) {
            platform::WaitForEvent();
            events.push_back(platform::CurrentEvent());
        }
        return events;
    }

    static int Count(const std::vector<platform::Event>& events, platform::ControlEventType type) {
        int n = 0;
        for (const auto& event : events) {
            n += event.kind == platform::EventKind::ControlEvent && event.type == type ? 1 : 0;
        }
        return n;
    }

    // Waits up to `ms` for a report of `type` from the list, keeping the others in `seen`.
    static bool WaitForReport(platform::ControlEventType type, int ms,
                              std::vector<platform::Event>* seen = nullptr) {
        const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ms);
        for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
            if (platform::WaitForEventFor(static_cast<int>(deadline - now)) ==
                platform::EventKind::None) {
                continue;
            }
            if (seen != nullptr) {
                seen->push_back(platform::CurrentEvent());
            }
            if (platform::EventSource() == kList && platform::EventSubtype() == type) {
                return true;
            }
        }
        return false;
    }

    win_test::WinTree tree_;
};

}  // namespace filelist_win32_test
