// The real main window over a fresh backup folder, built as start-up builds it.
#pragma once

#include <gtest/gtest.h>

#include "app/ids.h"
#include "app/state.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/windows.h"
#include "support/temp_tree.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

namespace testing_support {

// Gives each test an open main window, with the name and backup folder passed in directly instead
// of being read from a profile.
class MainWindowScene : public ::testing::Test {
protected:
    void SetUp() override {
        vireo::ResetProgramState();
        vireo::FolderNameFont = platform::CreateFontHandle("Arial", 8, true);
        vireo::LoadIconSet();
        // A fatal failure in SetUp skips the test body, so no test runs without its window;
        // TearDown still runs.
        ASSERT_TRUE(vireo::CreateMainWindow(tree_.CreateDir("sauvegarde"), "Famille"));
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        platform::CloseWindowById(ids::kMainWindow);
        platform::DiscardPendingEvents();
    }

    TempTree tree_;
};

}  // namespace testing_support
