// The backup tools through the real main window: how long the window goes without answering
// (the worst gap of a 10 ms timer, as the file list's bench measures it) while the compare of
// the two panels runs over a backup of N files against its live folder and its marks and counts
// come up, and while the search reads the backup's names; and how long each keystroke of a
// typed search takes to answer, the table's new rows included. The trees are those of
// backup_tools_bench (made there once and kept, or made here).
//
// Usage: backup_tools_window_bench [--files=N] [--runs=N] [scratch-folder]
//        (default 1,000,000 files, 5 runs, /var/tmp/kv-backup-bench); under a display, or with
//        QT_QPA_PLATFORM=offscreen. bench/backup_tools_window_bench.sh runs it under Xvfb with
//        accessibility on.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "backup_trees.h"
#include "commands/compare_command.h"
#include "commands/event_loop.h"
#include "commands/panel_events.h"
#include "commands/tool_work.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/table.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "tests/support/stall_meter.h"
#include "ui/main_window.h"

namespace {

using testing_support::StallMeter;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void Post(platform::EventKind kind, int source,
          platform::ControlEventType type = platform::ControlEventType::None) {
    platform::Event event;
    event.kind = kind;
    event.window = ids::kMainWindow;
    event.source = source;
    event.type = type;
    platform::PostEvent(event);
}

// Handles events as the main loop does until `done`; false after a minute.
template <typename Done>
bool RunUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000) {
            return false;
        }
        if (platform::WaitForEventFor(5) != platform::EventKind::None) {
            vireo::DispatchEvent();
        }
    }
    return true;
}

void RunQueued() {
    while (platform::WaitForEventFor(0) != platform::EventKind::None) {
        vireo::DispatchEvent();
    }
}

void BenchCompare(int runs) {
    std::vector<double> times;
    std::vector<double> stalls;
    for (int run = 0; run <= runs; ++run) {
        RunQueued();
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        Post(platform::EventKind::MenuEvent, ids::kCmdCompare);
        const bool done = RunUntil([] {
            return vireo::CurrentComparison != nullptr &&
                   platform::ControlText(ids::kCompareStatus).starts_with("Comparaison terminée");
        });
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const double stall = meter.WorstGapMs();
        if (!done) {
            std::printf("compare: no result (FAILED)\n");
            return;
        }
        // The first run warms the cache and the program.
        if (run > 0) {
            times.push_back(ms);
            stalls.push_back(stall);
            std::printf("  compare run %d: %.0f ms, longest stall %.1f ms\n", run, ms, stall);
        }
        Post(platform::EventKind::MenuEvent, ids::kCmdCompare);
        RunQueued();
    }
    std::printf(
        "compare through the window: median %.0f ms, longest stall median %.1f ms, worst "
        "%.1f ms\n",
        Median(times), Median(stalls), *std::max_element(stalls.begin(), stalls.end()));
}

void BenchSearch(int runs) {
    std::vector<double> reads;
    std::vector<double> readStalls;
    std::vector<double> keystrokes;
    std::vector<double> typingStalls;
    const std::string typed = "résumé 12";
    for (int run = 0; run <= runs; ++run) {
        RunQueued();
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        Post(platform::EventKind::MenuEvent, ids::kCmdSearch);
        const bool read =
            RunUntil([] { return platform::ControlText(ids::kSearchStatus).starts_with("Tapez"); });
        const double readMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!read) {
            std::printf("search: no index (FAILED)\n");
            return;
        }
        const double readStall = meter.WorstGapMs();
        StallMeter typing;
        double slowest = 0;
        for (std::size_t length = 1; length <= typed.size(); ++length) {
            // One character at a time, the accents' two bytes together.
            if ((static_cast<unsigned char>(typed[length - 1]) & 0xC0) == 0xC0) {
                continue;
            }
            platform::SetControlText(ids::kSearchField, typed.substr(0, length));
            QElapsedTimer answer;
            answer.start();
            Post(platform::EventKind::ControlEvent, ids::kSearchField,
                 platform::ControlEventType::Change);
            RunQueued();
            platform::ProcessPendingToolkitEvents();
            slowest = std::max(slowest, static_cast<double>(answer.nsecsElapsed()) / 1e6);
        }
        if (run > 0) {
            reads.push_back(readMs);
            readStalls.push_back(readStall);
            keystrokes.push_back(slowest);
            typingStalls.push_back(typing.WorstGapMs());
            std::printf(
                "  search run %d: names read %.0f ms (stall %.1f ms), slowest keystroke "
                "%.1f ms (%d results), stall while typing %.1f ms\n",
                run, readMs, readStall, slowest, platform::TableRowCount(ids::kSearchResults),
                typing.WorstGapMs());
        }
        platform::Event close;
        close.kind = platform::EventKind::CloseRequest;
        close.window = ids::kSearchWindow;
        platform::PostEvent(close);
        RunQueued();
        // The index goes with the tools, so that the next run reads the names anew.
        vireo::EndBackupTools();
    }
    std::printf(
        "search through the window: names read median %.0f ms (stall median %.1f ms), "
        "slowest keystroke median %.1f ms, stall while typing median %.1f ms\n",
        Median(reads), Median(readStalls), Median(keystrokes), Median(typingStalls));
}

}  // namespace

int main(int argc, char** argv) {
    long files = 1000000;
    int runs = 5;
    std::string scratch = "/var/tmp/kv-backup-bench";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--files=")) {
            files = std::atol(argument.c_str() + 8);
        } else if (argument.starts_with("--runs=")) {
            runs = std::atoi(argument.c_str() + 7);
        } else {
            scratch = argument;
        }
    }
    const std::string root = scratch + "/pair-" + std::to_string(files);
    backup_bench::MakeComparePair(root, files);
    platform::InitToolkit(argc, argv);
    vireo::Profile = {"Banc d'essai", root + "/backup/"};
    if (!vireo::CreateMainWindow(root + "/backup/", "Banc d'essai")) {
        std::printf("no main window\n");
        return 1;
    }
    platform::SetFileListFolder(ids::kRightList, root + "/live/");
    vireo::UpdatePanelLabels(vireo::kRightPanel);
    std::printf("%ld files per side, %d runs after a first one\n", files, runs);
    BenchCompare(runs);
    BenchSearch(runs);
    vireo::EndBackupTools();
    platform::CloseWindowById(ids::kMainWindow);
    platform::EndToolkit();
    return 0;
}
