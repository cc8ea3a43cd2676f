// The real main window with a test volume beside it: the left panel on a local folder, the
// right one on another, a volume whose faults the test switches, and the window's answers
// measured while it uses the volume.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "commands/panel_events.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "support/temp_tree.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"
#include "volumes/test_volume.h"
#include "volumes/ui_gap.h"

namespace volumes_test {

// Lets the volume go once a call has waited on it for `ms`, from a timer of the user-interface
// thread, which runs only while the window answers.
class ReleaseOnceWaitedOn {
public:
    ReleaseOnceWaitedOn(TestVolume& volume, int ms) {
        QObject::connect(&watch_, &QTimer::timeout, [this, &volume, ms] {
            if (!stalledFor_.isValid() && volume.Command("stalled") != "0") {
                stalledFor_.start();
            }
            if (stalledFor_.isValid() && stalledFor_.elapsed() >= ms) {
                volume.Release();
                watch_.stop();
            }
        });
        watch_.start(10);
    }
    // Whether a call waited on the volume.
    bool WaitedOn() const { return stalledFor_.isValid(); }

private:
    QElapsedTimer stalledFor_;
    QTimer watch_;
};

class VolumeScene : public ::testing::Test {
protected:
    void SetUp() override {
        if (!volume.Mounted()) {
            GTEST_SKIP() << "no FUSE volume: " << volume.Problem();
        }
        // A program that waits for a stalled operation fails here after the limit, instead of
        // hanging the run.
        volume.LimitStalls(kStallLimitMs);
        vireo::ResetProgramState();
        vireo::FolderNameFont = platform::CreateFontHandle("Arial", 8, true);
        vireo::LoadIconSet();
        left = local.CreateDir("gauche");
        right = local.CreateDir("droite");
        local.CreateFile("gauche/local.txt");
        local.CreateFile("droite/un.txt");
        local.CreateFile("droite/deux.txt");
        ASSERT_TRUE(vireo::CreateMainWindow(left, "Volumes"));
        Show(vireo::kRightPanel, right);
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        // What waits on the volume goes on before the window goes.
        volume.Release();
        platform::CloseWindowById(vireo::CurrentProgressWindow);
        platform::CloseWindowById(ids::kMainWindow);
        platform::DiscardPendingEvents();
    }

    static void Show(vireo::PanelPair panel, const std::string& folder) {
        platform::SetFileListFolder(panel.list, folder);
        vireo::UpdatePanelLabels(panel);
    }

    static std::vector<std::string> Names(int list) {
        std::vector<std::string> names;
        for (int row = 0; row < platform::FileListRowCount(list); ++row) {
            names.push_back(platform::FileListRowName(list, row));
        }
        return names;
    }

    // Lets the toolkit and the program's queue run until `done` holds or `ms` have passed;
    // whether it holds. The reports of the lists are handled as the program's loop would.
    static bool WaitUntil(const std::function<bool()>& done, int ms) {
        QDeadlineTimer deadline(ms);
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.start(10);
        while (!done()) {
            if (deadline.hasExpired()) {
                return false;
            }
            if (platform::WaitForEventFor(20) == platform::EventKind::ControlEvent) {
                const platform::Event event = platform::CurrentEvent();
                if (event.type == platform::ControlEventType::Change) {
                    vireo::UpdatePanelLabels(event.source == ids::kLeftList ? vireo::kLeftPanel
                                                                            : vireo::kRightPanel);
                }
            }
        }
        return true;
    }

    // The other panel answers as usual: it shows a folder, and a row selected there is selected.
    static void ExpectUsable(vireo::PanelPair panel, const std::string& folder,
                             const std::vector<std::string>& names) {
        Show(panel, folder);
        EXPECT_EQ(Names(panel.list), names);
        platform::SetFileListRowSelected(panel.list, 1, true);
        EXPECT_EQ(platform::FileListFirstSelectedRow(panel.list), 1);
        EXPECT_EQ(platform::ControlText(panel.pathField), folder);
    }

    TestVolume volume;
    testing_support::TempTree local;
    std::string left;
    std::string right;
};

}  // namespace volumes_test
