// How long the file list takes to show a folder of 10,000, 100,000 and 1,000,000 entries,
// beside GNU ls -l (output thrown away) and Qt's QFileSystemModel loading the same folder (up to
// 10,000) and the machine's limit (getdents64 and statx on as many threads as the list uses,
// bench/listing_limit.cpp), in one run:
// - the list itself: from setting the folder until every row is there in display order (and
//   until the view has painted), its memory per row, and the longest the user-interface thread
//   stopped answering meanwhile (the worst gap of a 10 ms timer);
// - the path through the real main window, with accessibility off and on: a double click on
//   the folder's row in the left panel until the panel's count field shows the entries (each
//   side in a child process of its own, so that accessibility is on or off from the start).
// Folders are made once and read once beforehand so that every side finds them warm; the
// sides alternate and the median of a few runs is kept.
// Usage: filelist_bench [--entries N] [--list-only | --window-only] [--without-model]
//                       [scratch-folder]
// (QT_QPA_PLATFORM=offscreen for the list itself; bench/filelist_bench.sh runs everything
// under Xvfb with an accessibility bus.)
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/filelist_window.h"
#include "bench/listing_limit.h"
#include "bench/process.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "tests/support/stall_meter.h"

namespace {

using testing_support::StallMeter;

constexpr int kList = 42;
constexpr int kRuns = 5;
// In the program's surroundings (its icon theme's folders) QFileSystemModel takes minutes for
// 100,000 files, looking up an icon for each; it is timed up to this size.
constexpr int kLargestForFileSystemModel = 10000;
constexpr int kWindowRuns = 3;
const char* const kExtensions[] = {".txt", ".jpg", ".pdf", ".dat", ".ini", ".png", ".docx", ""};
const char* const kWords[] = {"Rapport", "photo", "Facture", "sauvegarde", "Été", "notes"};
const char kAccessibilityOn[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";

std::string FolderName(int entries) {
    return "folder" + std::to_string(entries);
}

// Names in mixed case with a few extensions, created in random order so that the folder's
// own order is no help to anyone's sort; one entry in a hundred is a folder.
void MakeFolder(const std::string& folder, int entries) {
    std::printf("making %s (%d entries, once)\n", folder.c_str(), entries);
    std::fflush(stdout);
    const std::string building = folder + ".part";
    mkdir(building.c_str(), 0755);
    std::vector<int> order(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order) {
        const std::string name = building + "/" + kWords[i % 6] + "_" +
                                 std::to_string(i * 7919LL % 1000003) + "_" + std::to_string(i) +
                                 kExtensions[i % 8];
        if (i % 100 == 0) {
            mkdir(name.c_str(), 0755);
            continue;
        }
        const int fd = open(name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0) {
            if (i % 3 == 0) {
                (void)!write(fd, "content", 7);
            }
            close(fd);
        }
    }
    rename(building.c_str(), folder.c_str());
}

double Milliseconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The child's setting of accessibility: on, or removed.
std::vector<std::string> Accessibility(bool on) {
    return {std::string(kAccessibilityOn) + (on ? "=1" : "=")};
}

void LsLong(const std::string& folder) {
    bench::RunProcess({"ls", "-l", folder}, Accessibility(false), nullptr);
}

// Until the model holds every entry of the folder, sorted by name as a view would ask.
int LoadWithFileSystemModel(const QString& folder, int expected) {
    QFileSystemModel model;
    model.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const QModelIndex root = model.setRootPath(folder);
    QDeadlineTimer deadline(600000);
    while (model.rowCount(root) < expected && !deadline.hasExpired()) {
        if (model.canFetchMore(root)) {
            model.fetchMore(root);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    model.sort(0, Qt::AscendingOrder);
    return model.rowCount(root);
}

// The heap in use, large blocks (which the system maps apart) included.
std::size_t HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// The heap in use once rows let go of are freed (which happens on a thread of their own).
std::size_t SettledHeap() {
    std::size_t last = 0;
    std::size_t now = HeapInUse();
    while (now != last) {
        last = now;
        QDeadlineTimer pause(200);
        while (!pause.hasExpired()) {
            platform::ProcessPendingToolkitEvents();
        }
        malloc_trim(0);
        now = HeapInUse();
    }
    return now;
}

struct ListFigures {
    double list = 0;
    double listSettled = 0;
    double stall = 0;
    double ls = 0;
    double qfsm = 0;
    double limit = 0;
    double bytesPerEntry = 0;
    double relistStall = 0;
    int rows = 0;
};

// One file made in the shown folder and removed again, each time until the list shows it: the
// longest the window stopped answering over both re-lists.
double RelistStall(const std::string& folder, int rows) {
    const std::string extra = folder + "zz-bench-extra";
    StallMeter meter;
    auto waitForRows = [](int count) {
        QDeadlineTimer deadline(120000);
        while (platform::FileListRowCount(kList) != count && !deadline.hasExpired()) {
            platform::WaitForEventFor(50);
        }
    };
    close(open(extra.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    waitForRows(rows + 1);
    unlink(extra.c_str());
    waitForRows(rows);
    return meter.WorstGapMs();
}

ListFigures MeasureList(const std::string& folder, const std::string& empty, int entries,
                        bool fileSystemModel) {
    ListFigures figures;
    const bool withModel = fileSystemModel && entries <= kLargestForFileSystemModel;
    const QString qfolder = QString::fromStdString(folder);
    // Warm every side once, untimed.
    LsLong(folder);
    platform::SetFileListFolder(kList, folder);
    platform::SetFileListFolder(kList, empty);
    if (withModel) {
        LoadWithFileSystemModel(qfolder, entries);
    }
    std::vector<double> list, settled, stalls, ls, qfsm, limit;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int run = 0; run < kRuns; ++run) {
        platform::SetFileListFolder(kList, empty);
        platform::ProcessPendingToolkitEvents();
        list.push_back(Milliseconds([&] {
            platform::SetFileListFolder(kList, folder);
            figures.rows = platform::FileListRowCount(kList);
        }));
        // The same, until the view has laid out and painted what it shows.
        platform::SetFileListFolder(kList, empty);
        platform::ProcessPendingToolkitEvents();
        StallMeter meter;
        settled.push_back(Milliseconds([&] {
            platform::SetFileListFolder(kList, folder);
            platform::ProcessPendingToolkitEvents();
        }));
        stalls.push_back(meter.WorstGapMs());
        ls.push_back(Milliseconds([&] { LsLong(folder); }));
        long long seen = 0;
        limit.push_back(filelist_bench::ListingLimitMs(folder, threads, seen));
        if (withModel) {
            qfsm.push_back(Milliseconds([&] { LoadWithFileSystemModel(qfolder, entries); }));
        }
    }
    figures.list = Median(list);
    figures.listSettled = Median(settled);
    figures.stall = *std::max_element(stalls.begin(), stalls.end());
    figures.ls = Median(ls);
    figures.qfsm = Median(qfsm);
    figures.limit = Median(limit);

    platform::SetFileListFolder(kList, empty);
    const std::size_t before = SettledHeap();
    platform::SetFileListFolder(kList, folder);
    const std::size_t after = SettledHeap();
    figures.bytesPerEntry = static_cast<double>(after - before) / entries;
    figures.relistStall = RelistStall(folder, figures.rows);
    return figures;
}

struct WindowFigures {
    bool available = false;
    double open = 0;      // median
    double stall = 0;     // worst of every run
    double resident = 0;  // MiB held with the folder shown, the most of every run
};

// One child per run, the two sides and ls -l taking turns.
void MeasureWindow(const std::string& scratch, int entries, WindowFigures& off, WindowFigures& on,
                   double& ls) {
    const std::string self = "/proc/self/exe";
    std::vector<double> opens[2], lsRuns;
    WindowFigures* sides[2] = {&off, &on};
    for (int run = 0; run < kWindowRuns; ++run) {
        lsRuns.push_back(Milliseconds([&] { LsLong(scratch + FolderName(entries)); }));
        for (int side = 0; side < 2; ++side) {
            std::string output;
            bench::RunProcess({self, "--window-child", scratch, FolderName(entries),
                               std::to_string(entries), "1"},
                              Accessibility(side == 1), &output);
            std::istringstream lines(output);
            std::string word;
            int accessibility = 0;
            double ms = 0;
            double stall = 0;
            double resident = 0;
            while (lines >> word) {
                if (word == "accessibility") {
                    lines >> accessibility;
                } else if (word == "open" && lines >> ms >> stall >> resident) {
                    opens[side].push_back(ms);
                    sides[side]->stall = std::max(sides[side]->stall, stall);
                    sides[side]->resident = std::max(sides[side]->resident, resident);
                }
            }
            sides[side]->available = accessibility == side && !opens[side].empty();
        }
    }
    off.open = Median(opens[0]);
    on.open = Median(opens[1]);
    ls = Median(lsRuns);
}

struct Options {
    std::string scratch = "/tmp/kv-filelist-bench";
    std::vector<int> sizes = {10000, 100000, 1000000};
    bool list = true;
    bool window = true;
    bool fileSystemModel = true;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--entries" && i + 1 < argc) {
            options.sizes = {std::atoi(argv[++i])};
        } else if (arg == "--list-only") {
            options.window = false;
        } else if (arg == "--window-only") {
            options.list = false;
        } else if (arg == "--without-model") {
            options.fileSystemModel = false;
        } else {
            options.scratch = arg;
        }
    }
    if (options.scratch.back() != '/') {
        options.scratch += '/';
    }
    return options;
}

void PrintListPart(const Options& options, const std::string& empty, bool& met) {
    std::printf("\nthe list itself (SetFileListFolder), medians of %d runs\n", kRuns);
    std::printf("%8s %10s %12s %10s %10s %12s %10s %9s %9s %10s %10s %14s\n", "entries", "list ms",
                "list+paint", "stall ms", "ls -l ms", "QFSModel ms", "limit ms", "list/ls",
                "list/QFSM", "list/limit", "bytes/row", "relist stall");
    for (int entries : options.sizes) {
        const ListFigures f = MeasureList(options.scratch + FolderName(entries) + "/", empty,
                                          entries, options.fileSystemModel);
        std::printf(
            "%8d %10.1f %12.1f %10.1f %10.1f %12.1f %10.1f %9.2f %9.2f %10.2f %10.0f "
            "%14.1f   (%d rows)\n",
            entries, f.list, f.listSettled, f.stall, f.ls, f.qfsm, f.limit, f.list / f.ls,
            f.qfsm > 0 ? f.list / f.qfsm : 0.0, f.limit > 0 ? f.list / f.limit : 0.0,
            f.bytesPerEntry, f.relistStall, f.rows);
        std::fflush(stdout);
        if (entries == kLargestForFileSystemModel && f.qfsm > 0) {
            met = met && f.list * 3 <= f.qfsm;
        }
        if (entries == 100000) {
            met = met && f.list <= f.ls;
        }
        if (entries >= 100000) {
            met = met && f.stall <= 100 && f.relistStall <= 100;
        }
        if (entries == 1000000) {
            met = met && f.bytesPerEntry <= 150;
        }
    }
}

void PrintWindowPart(const Options& options, bool& met) {
    std::printf(
        "\nthrough the main window (double click until the count field shows the entries), "
        "medians of %d runs\n",
        kWindowRuns);
    std::printf("%8s %12s %10s %12s %10s %10s %10s %10s %8s\n", "entries", "a11y off ms",
                "stall ms", "a11y on ms", "stall ms", "ls -l ms", "off/ls", "on/ls", "RSS MiB");
    for (int entries : options.sizes) {
        if (entries < 100000) {
            continue;
        }
        WindowFigures off, on;
        double ls = 0;
        MeasureWindow(options.scratch, entries, off, on, ls);
        std::printf("%8d %12.1f %10.1f ", entries, off.open, off.stall);
        if (on.available) {
            std::printf("%12.1f %10.1f %10.1f %10.2f %10.2f %8.0f\n", on.open, on.stall, ls,
                        off.open / ls, on.open / ls, std::max(off.resident, on.resident));
        } else {
            std::printf("%12s %10s %10.1f %10.2f %10s %8.0f   (no accessibility bus)\n", "-", "-",
                        ls, off.open / ls, "-", off.resident);
        }
        std::fflush(stdout);
        met = met && off.available && off.stall <= 100 && (!on.available || on.stall <= 100);
        if (entries == 100000 && on.available) {
            met = met && on.open <= ls * 0.5;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--window-child") == 0) {
        return filelist_bench::RunWindowChild(argc, argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const Options options = ParseOptions(argc, argv);
    platform::InitToolkit(argc, argv);
    mkdir(options.scratch.c_str(), 0755);
    const std::string empty = options.scratch + "empty/";
    mkdir(empty.c_str(), 0755);
    for (int entries : options.sizes) {
        const std::string folder = options.scratch + FolderName(entries);
        struct stat st;
        if (stat(folder.c_str(), &st) != 0) {
            MakeFolder(folder, entries);
        }
    }

    std::printf("locale for ls: LANG=%s LC_ALL=%s; platform %s\n",
                std::getenv("LANG") ? std::getenv("LANG") : "",
                std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "",
                qPrintable(QGuiApplication::platformName()));
    bool met = true;
    if (options.list) {
        platform::OpenWindow(0, 800, 600, "Banc d'essai", platform::kWindowSystemMenu);
        platform::UseWindowForControls(0);
        platform::CreateFileList(kList, 0, 0, 800, 600, empty, platform::kGridLines);
        PrintListPart(options, empty, met);
        platform::CloseWindowById(0);
    }
    if (options.window) {
        PrintWindowPart(options, met);
    }
    std::printf(
        "\ntargets: list <= QFSModel / 3 at 10,000; at 100,000 list <= ls -l, through the window "
        "with accessibility <= ls -l / 2; stalls <= 100 ms from 100,000 up; <= 150 bytes/row at "
        "1,000,000: %s\n",
        met ? "met" : "NOT met");
    platform::EndToolkit();
    return 0;
}
