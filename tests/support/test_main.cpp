// Test entry point: a real toolkit on the offscreen platform, French texts, no real dialogs.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>

#include "platform/toolkit.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    ::testing::InitGoogleTest(&argc, argv);
    platform::InitToolkit(argc, argv);
    const int result = RUN_ALL_TESTS();
    platform::EndToolkit();
    return result;
}
