/*
 * Times the opening of a folder through the real main window, in a process of its own.
 * RunWindowChild builds the window, then repeats one round: double-click the folder's row, run the
 * program's event loop until the left count field has the expected text and has painted it, print
 * the figures, go back through "..". MeasureWindow in the benchmark parses what is printed. The
 * result is 1 when the window, a row or a count fails to come, and 2 for too few arguments.
 */
#include "bench/filelist_window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/ids.h"
#include "app/state.h"
#include "commands/event_loop.h"
#include "commands/panel_events.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/filelist/file_list_widget.h"
#include "platform/files.h"
#include "platform/qt/registry.h"
#include "platform/toolkit.h"
#include "tests/support/stall_meter.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

namespace filelist_bench {
namespace {

// Long enough for the layouts and pictures that follow a new folder to show in the stall.
constexpr int kAfterMs = 300;
constexpr int kAccessibilityWaitMs = 5000;

void PumpFor(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(deadline.remainingTime()));
    }
}

// Notes when the watched widget paints.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    // Returning false lets the event go on to the widget, which still has to paint.
    bool eventFilter(QObject*, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// The program's own loop, until the left count field reads `text` and has painted it.
bool RunLoopUntilCount(const std::string& text, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    PaintWatch field(platform::detail::ControlWidget(ids::kLeftCount));
    bool shown = false;
    while (!shown || !field.painted) {
        if (deadline.hasExpired()) {
            return false;
        }
        if (!shown) {
            if (platform::WaitForEventFor(50) != platform::EventKind::None) {
                vireo::DispatchEvent();
            }
            shown = platform::ControlText(ids::kLeftCount) == text;
            // A paint of an earlier text must not count: the flag is cleared on each pass up to
            // the one that finds the text, so only a later paint ends the loop.
            field.painted = false;
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            50);
        }
    }
    return true;
}

// A mouse event's last button state is what is held after it, so a release reports none.
void SendMouse(QWidget* target, QEvent::Type type, const QPointF& at) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
    QApplication::sendEvent(target, &event);
}

// The memory the process holds now, in MiB.
double ResidentMiB() {
    // The kernel gives VmRSS in kB, so 204,800 becomes 200; without the field the result is 0.
    std::ifstream status("/proc/self/status");
    std::string field;
    double kib = 0;
    while (status >> field) {
        if (field == "VmRSS:") {
            status >> kib;
            break;
        }
    }
    return kib / 1024;
}

// A double click on the row, as the mouse gives it to the view: press, release, the second
// press as a double click, release.
bool DoubleClickRow(const std::string& name) {
    auto* list = platform::filelist::FileListOf(ids::kLeftList);
    QAbstractItemView* view = list->CurrentView();
    for (int row = 0; row < platform::FileListRowCount(ids::kLeftList); ++row) {
        if (platform::FileListRowName(ids::kLeftList, row) != name) {
            continue;
        }
        const QModelIndex index = view->model()->index(row, 0);
        // Scrolling comes first because visualRect is in viewport coordinates and the click needs
        // a point inside the visible part. The events go to the viewport, where an item view
        // receives its mouse input.
        view->scrollTo(index);
        const QPointF at = view->visualRect(index).center();
        QWidget* target = view->viewport();
        SendMouse(target, QEvent::MouseButtonPress, at);
        SendMouse(target, QEvent::MouseButtonRelease, at);
        SendMouse(target, QEvent::MouseButtonDblClick, at);
        SendMouse(target, QEvent::MouseButtonRelease, at);
        return true;
    }
    return false;
}

}  // namespace

int RunWindowChild(int argc, char** argv) {
    if (argc < 6) {
        return 2;
    }
    // Must end with a slash, as "empty/" is appended to it below; ParseOptions sees to that.
    const std::string parent = argv[2];
    const std::string name = argv[3];
    const long long entries = std::atoll(argv[4]);
    const int runs = std::atoi(argv[5]);
    platform::InitToolkit(argc, argv);
    vireo::ResetProgramState();
    vireo::FolderNameFont = platform::CreateFontHandle("Arial", 8, true);
    vireo::LoadIconSet();
    platform::OverrideKnownFolder(platform::KnownFolder::Documents, parent + "empty/");
    if (!vireo::CreateMainWindow(parent, "Banc d'essai")) {
        return 1;
    }
    // A screen reader's bus answers a little after start.
    QDeadlineTimer waitForReader(
        qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") ? kAccessibilityWaitMs : 0);
    while (!QAccessible::isActive() && !waitForReader.hasExpired()) {
        PumpFor(50);
    }
    if (QWidget* window = platform::filelist::FileListOf(ids::kLeftList)->window()) {
        window->activateWindow();
    }
    PumpFor(kAfterMs);
    // MeasureWindow compares this with the side it asked for and marks that side unavailable when
    // they differ.
    std::printf("accessibility %d\n", QAccessible::isActive() ? 1 : 0);
    const std::string opened = vireo::CountLabelText(entries);
    // One less than the rows, since ".." is a row but not an entry.
    const std::string back = vireo::CountLabelText(platform::FileListRowCount(ids::kLeftList) - 1);
    // Run 0 is a warm-up that prints no figures, so with `runs` at 1 the folder is opened twice
    // and one line comes out.
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer clock;
        testing_support::StallMeter stalls;
        clock.start();
        if (!DoubleClickRow(name) || !RunLoopUntilCount(opened, 600000)) {
            return 1;
        }
        // Taken before the extra pumping, so the 300 ms that follow can add to the worst stall but
        // not to the opening time.
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        PumpFor(kAfterMs);
        if (run > 0) {
            // The reader takes opening time, stall and memory in this order after the word "open".
            std::printf("open %.1f %.1f %.0f\n", ms, stalls.WorstGapMs(), ResidentMiB());
        }
        std::fflush(stdout);
        // Going back is outside the measured time; waiting for the old count brings the folder's
        // row back before the next run looks for it.
        if (!DoubleClickRow("..") || !RunLoopUntilCount(back, 600000)) {
            return 1;
        }
        PumpFor(kAfterMs);
    }
    platform::EndToolkit();
    return 0;
}

}  // namespace filelist_bench
