// A tool's window on a desktop with a window manager (support/with_window_manager.sh), read
// from the X server as any other client reads it: it stays in front of the window that owns it
// when the user goes back to that one, and Escape typed on the display's keyboard asks it to
// close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/qt/registry.h"
#include "platform/windows.h"
#include "support/x11_desktop.h"

namespace {

namespace x11 = testing_support::x11;

constexpr int kOwner = 0;
constexpr int kTool = 5;
constexpr int kField = 500;

x11::WindowId IdOf(int window) {
    const QWidget* widget = platform::detail::WindowWidget(window);
    const QWindow* shown = widget != nullptr ? widget->windowHandle() : nullptr;
    return shown != nullptr ? static_cast<x11::WindowId>(shown->winId()) : 0;
}

// Lets the toolkit and the window manager work until `done` holds (bounded).
bool Eventually(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool StandsOver(int upper, int lower) {
    const std::vector<x11::WindowId> order = x11::StackingOrder();
    const auto upperAt = std::find(order.begin(), order.end(), IdOf(upper));
    const auto lowerAt = std::find(order.begin(), order.end(), IdOf(lower));
    return upperAt != order.end() && lowerAt != order.end() && upperAt > lowerAt;
}

TEST(OwnedWindow, StaysInFrontOfItsOwnerAndEscapeOnTheKeyboardAsksItToClose) {
    ASSERT_EQ(platform::OpenWindow(kOwner, 500, 360, "Korvel Vireo",
                                   platform::kWindowSystemMenu | platform::kWindowSizeable),
              kOwner);
    ASSERT_EQ(platform::OpenOwnedWindow(kTool, kOwner, 300, 200, "Rechercher dans la sauvegarde",
                                        platform::kWindowSystemMenu | platform::kWindowSizeable |
                                            platform::kWindowClosedByEscape),
              kTool);
    ASSERT_TRUE(platform::CreateEditField(kField, 10, 10, 200, 24, "", 0));
    ASSERT_TRUE(Eventually([] { return x11::FocusedWindow() == IdOf(kTool); }));

    // The user goes back to the owner: the tool's window still stands over it.
    x11::ClickInside(IdOf(kOwner));
    ASSERT_TRUE(Eventually([] { return x11::FocusedWindow() == IdOf(kOwner); }));
    EXPECT_TRUE(Eventually([] { return StandsOver(kTool, kOwner); }));

    x11::ClickInside(IdOf(kTool));
    ASSERT_TRUE(Eventually([] { return x11::FocusedWindow() == IdOf(kTool); }));
    platform::FocusControl(kField);
    platform::DiscardPendingEvents();
    x11::TypeKeys("Escape");
    ASSERT_TRUE(Eventually([] { return platform::HasPendingEvents(); }));
    ASSERT_EQ(platform::WaitForEventFor(0), platform::EventKind::CloseRequest);
    EXPECT_EQ(platform::EventWindow(), kTool);
    EXPECT_TRUE(platform::IsWindowOpen(kTool)) << "the program decides";

    platform::CloseWindowById(kOwner);
    EXPECT_FALSE(platform::IsWindowOpen(kTool));
}

}  // namespace
