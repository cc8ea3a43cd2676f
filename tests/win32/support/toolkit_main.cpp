// The main of the Win32 toolkit layer's tests: the toolkit started once for the whole run, as
// the program starts it; every test skips where there is no display to show windows on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/toolkit.h"

namespace {

class ToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // Wine takes its display from the environment; without one no window can be made.
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "the toolkit's windows need a display";
        }
        int argc = 0;
        platform::InitToolkit(argc, nullptr);
        started_ = true;
    }
    void TearDown() override {
        if (started_) {
            platform::EndToolkit();
        }
    }

private:
    bool started_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new ToolkitEnvironment);
    return RUN_ALL_TESTS();
}
