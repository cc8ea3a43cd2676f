// A window holding one file list over a small real folder, and the reports it queued.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/filelist/file_list_widget.h"
#include "platform/qt/registry.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "support/qstring_printer.h"
#include "support/temp_tree.h"

namespace filelist_test {

inline constexpr int kWindow = 0;
inline constexpr int kList = 42;

class FileListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(platform::OpenWindow(kWindow, 640, 480, "Liste", platform::kWindowSystemMenu),
                  kWindow);
        platform::UseWindowForControls(kWindow);
    }
    void TearDown() override {
        platform::CloseWindowById(kWindow);
        platform::DiscardPendingEvents();
    }

    void Create(const std::string& folderText, unsigned flags = 0) {
        ASSERT_TRUE(platform::CreateFileList(kList, 0, 0, 600, 400, folderText, flags));
        platform::DiscardPendingEvents();
    }

    platform::filelist::FileListWidget* List() const {
        return platform::filelist::FileListOf(kList);
    }
    QWidget* Viewport() const { return List()->CurrentView()->viewport(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < platform::FileListRowCount(kList); ++row) {
            names.push_back(platform::FileListRowName(kList, row));
        }
        return names;
    }

    int RowOf(const std::string& name) const {
        for (int row = 0; row < platform::FileListRowCount(kList); ++row) {
            if (platform::FileListRowName(kList, row) == name) {
                return row;
            }
        }
        return -1;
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

    // Lets the toolkit run until `done` holds or `ms` have passed; whether it holds. The list's
    // reports are taken out of the queue on the way.
    static bool WaitUntil(const std::function<bool()>& done, int ms) {
        QDeadlineTimer deadline(ms);
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.start(20);
        while (!done()) {
            if (deadline.hasExpired()) {
                return false;
            }
            platform::WaitForEventFor(50);
        }
        return true;
    }

    bool WaitForNames(const std::vector<std::string>& names, int ms) const {
        return WaitUntil([&] { return Names() == names; }, ms);
    }

    // Waits up to `ms` for a report of `type` from the list, keeping the others in `seen`.
    static bool WaitForReport(platform::ControlEventType type, int ms,
                              std::vector<platform::Event>* seen = nullptr) {
        QDeadlineTimer deadline(ms);
        // WaitForEventFor's own wake-up timer is coarse and may fire before its deadline,
        // leaving it blocked; a precise tick keeps the wait bounded.
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.start(20);
        while (!deadline.hasExpired()) {
            if (platform::WaitForEventFor(static_cast<int>(deadline.remainingTime())) ==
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

    testing_support::TempTree tree_;
};

}  // namespace filelist_test
