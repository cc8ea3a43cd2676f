// What a screen reader finds in the windows.
#include <gtest/gtest.h>

#include <iostream>

#include "about/about_window.h"
#include "app/ids.h"
#include "fileops/progress_window.h"
#include "app/state.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/windows.h"
#include "support/temp_tree.h"
#include "support/toolkit_probe.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

namespace {

TEST(Explore, Print) {
    vireo::ResetProgramState();
    vireo::LoadIconSet();
    testing_support::TempTree tree;
    const std::string left = tree.CreateDir("gauche");
    tree.CreateFile("gauche/a.txt", "hello");
    tree.CreateDir("gauche/sous");
    ASSERT_TRUE(vireo::CreateMainWindow(left, "P"));
    platform::SetFileListFolder(ids::kRightList, left);
    for (const auto& n : testing_support::AccessibleTreeOf(ids::kMainWindow)) {
        std::cout << std::string(n.depth * 2, ' ') << n.role << " [" << n.control << "] '" << n.name
                  << "' / '" << n.description << "'\n";
    }
    for (int list : {ids::kLeftList, ids::kRightList}) {
        for (const auto& i : testing_support::AccessibleItemsOf(list)) {
            std::cout << list << ": " << i.row << "," << i.column << " '" << i.name << "' / '"
                      << i.description << "'\n";
        }
    }
    platform::CloseWindowById(ids::kMainWindow);
    auto print = [](int w) {
        for (const auto& n : testing_support::AccessibleTreeOf(w)) {
            std::cout << std::string(n.depth * 2, ' ') << n.role << " [" << n.control << "] '"
                      << n.name << "' / '" << n.description << "'\n";
        }
    };
    testing_support::RunSoon([&] {
        print(ids::kAboutWindow);
        platform::Event e;
        e.kind = platform::EventKind::CloseRequest;
        platform::PostEvent(e);
    });
    vireo::ShowAboutWindow();
    const int w = vireo::ShowProgressWindow("Copie des fichiers en cours...");
    print(w);
    vireo::CloseProgressWindow(w);
}

}  // namespace
