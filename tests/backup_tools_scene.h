// What the tests of the backup tools' commands share: a real main window over a real backup
// folder (the profile's) in the left panel and a live folder in the right one, scripted
// dialogs, and the main loop's handling run until what a case waits for has happened.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "backup_fixture.h"
#include "commands/event_loop.h"
#include "commands/panel_events.h"
#include "commands/tool_work.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/table.h"
#include "platform/windows.h"
#include "support/scripted_dialogs.h"
#include "support/temp_tree.h"
#include "support/toolkit_probe.h"
#include "ui/main_window.h"

namespace tools_test {

class Scene {
public:
    Scene() {
        vireo::ResetProgramState();
        backup = tree.CreateDir("Sauvegardes");
        live = tree.CreateDir("actuel");
        vireo::Profile = {"Test", backup};
        built = vireo::CreateMainWindow(backup, "Test");
        Show(vireo::kRightPanel, live);
    }
    ~Scene() {
        vireo::EndBackupTools();
        platform::CloseWindowById(ids::kMainWindow);
        platform::DiscardPendingEvents();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Shows `folder` in the panel, read afresh from disk.
    void Show(vireo::PanelPair panel, const std::string& folder) {
        platform::SetFileListFolder(panel.list, folder);
        vireo::UpdatePanelLabels(panel);
    }

    // Shows `folder` in the panel as a double click on a folder row does: the list reports the
    // change, and the main loop handles the report.
    void Navigate(vireo::PanelPair panel, const std::string& folder) {
        platform::SetFileListFolder(panel.list, folder);
        platform::Event report;
        report.kind = platform::EventKind::ControlEvent;
        report.window = ids::kMainWindow;
        report.source = panel.list;
        report.type = platform::ControlEventType::Change;
        platform::PostEvent(report);
        RunQueued();
    }

    // Selects exactly the row named `name` of the panel; false when it has none.
    bool Select(vireo::PanelPair panel, const std::string& name) {
        bool found = false;
        for (int row = 0; row < platform::FileListRowCount(panel.list); ++row) {
            const bool wanted = platform::FileListRowName(panel.list, row) == name;
            platform::SetFileListRowSelected(panel.list, row, wanted);
            found = found || wanted;
        }
        return found;
    }

    // The names of the panel's selected rows.
    static std::vector<std::string> Selected(vireo::PanelPair panel) {
        std::vector<std::string> names;
        for (int row = 0; row < platform::FileListRowCount(panel.list); ++row) {
            if ((platform::FileListRowState(panel.list, row) & platform::kItemSelected) != 0) {
                names.push_back(platform::FileListRowName(panel.list, row));
            }
        }
        return names;
    }

    // Handles the events as the main loop does until `done` holds (false when it did not
    // within ten seconds): the tools' work reports on the loop's queue.
    static bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            if (platform::WaitForEventFor(10) != platform::EventKind::None) {
                vireo::DispatchEvent();
            }
        }
        return true;
    }
    // Handles what is queued now, and what that queues in turn.
    static void RunQueued() {
        while (platform::WaitForEventFor(0) != platform::EventKind::None) {
            vireo::DispatchEvent();
        }
    }

    // Chooses `command` as a menu item or a key sends it, and handles what follows.
    static void Choose(int command) {
        platform::Event choice;
        choice.kind = platform::EventKind::MenuEvent;
        choice.window = ids::kMainWindow;
        choice.source = command;
        platform::PostEvent(choice);
        RunQueued();
    }

    // What table `table` shows, row by row, its cells joined by " | ".
    static std::vector<std::string> TableLines(int table, int columns) {
        std::vector<std::string> lines;
        for (int row = 0; row < platform::TableRowCount(table); ++row) {
            std::string line;
            for (int column = 0; column < columns; ++column) {
                line += (column == 0 ? "" : " | ") +
                        testing_support::TableCellShown(table, row, column);
            }
            lines.push_back(line);
        }
        return lines;
    }

    testing_support::TempTree tree;
    testing_support::ScriptedDialogs dialogs;
    std::string backup;
    std::string live;
    bool built = false;
};

}  // namespace tools_test
