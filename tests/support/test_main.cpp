// Test entry point: a real toolkit (on Linux the offscreen platform), French texts, no real
// dialogs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/toolkit.h"

int main(int argc, char** argv) {
#ifndef _WIN32
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    platform::InitToolkit(argc, argv);
    const int result = RUN_ALL_TESTS();
    platform::EndToolkit();
    return result;
}
