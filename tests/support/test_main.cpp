// Test entry point: a real toolkit (on Linux the offscreen platform, on Windows the Win32 layer
// on the display Wine was given), French texts, no real dialogs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/toolkit.h"

namespace {

#ifdef _WIN32
// Wine takes its display from the environment; without one no window can be made, and every
// test of the program skips.
class DisplayNeeded : public ::testing::Environment {
public:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "the program's windows need a display";
        }
    }
};

// Where the build's files are, as the Linux tests find them in their environment.
void SetBuildFolders() {
    _putenv_s("KV_SOURCE_DIR", KV_TEST_SOURCE_DIR);
    _putenv_s("KV_BINARY_DIR", KV_TEST_BINARY_DIR);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    SetBuildFolders();
    ::testing::AddGlobalTestEnvironment(new DisplayNeeded);
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    platform::InitToolkit(argc, argv);
    const int result = RUN_ALL_TESTS();
    platform::EndToolkit();
    return result;
}
