// How long the file list takes to show a folder of 10,000 and of 100,000 files, from setting
// the folder until every row is there in display order, and how much memory each row costs;
// beside GNU ls -l (output thrown away) and Qt's QFileSystemModel loading the same folder to
// the end. Folders are made once and read once beforehand so that every side finds them warm;
// the sides alternate and the median of a few runs is kept.
// Usage: filelist_bench [scratch-folder]   (run with QT_QPA_PLATFORM=offscreen)
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/filelist.h"
#include "platform/toolkit.h"
#include "platform/windows.h"

extern char** environ;

namespace {

constexpr int kList = 42;
constexpr int kRuns = 5;
const char* const kExtensions[] = {".txt", ".jpg", ".pdf", ".dat", ".ini", ".png", ".docx", ""};
const char* const kWords[] = {"Rapport", "photo", "Facture", "sauvegarde", "Été", "notes"};

// Names in mixed case with a few extensions, created in random order so that the folder's
// own order is no help to anyone's sort; one entry in a hundred is a folder.
void MakeFolder(const std::string& folder, int entries) {
    mkdir(folder.c_str(), 0755);
    std::vector<int> order(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order) {
        const std::string name = folder + "/" + kWords[i % 6] + "_" +
                                 std::to_string(i * 7919 % 1000003) + kExtensions[i % 8];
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
}

double Milliseconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void LsLong(const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"ls", "-l", folder.c_str(), nullptr};
    pid_t child;
    if (posix_spawnp(&child, "ls", &actions, nullptr, const_cast<char**>(argv), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Until the model holds every entry of the folder, sorted by name as a view would ask.
int LoadWithFileSystemModel(const QString& folder, int expected) {
    QFileSystemModel model;
    model.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const QModelIndex root = model.setRootPath(folder);
    QDeadlineTimer deadline(120000);
    while (model.rowCount(root) < expected && !deadline.hasExpired()) {
        if (model.canFetchMore(root)) {
            model.fetchMore(root);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    model.sort(0, Qt::AscendingOrder);
    return model.rowCount(root);
}

struct Figures {
    double list = 0;
    double listSettled = 0;
    double ls = 0;
    double qfsm = 0;
    double bytesPerEntry = 0;
    int rows = 0;
};

Figures Measure(const QString& folder, const QString& emptyFolder, int entries) {
    const std::string path = folder.toStdString();
    Figures figures;
    // Warm every side once, untimed.
    LsLong(path);
    const std::string empty = emptyFolder.toStdString();
    platform::SetFileListFolder(kList, path);
    platform::SetFileListFolder(kList, empty);
    LoadWithFileSystemModel(folder, entries);

    std::vector<double> list, settled, ls, qfsm;
    for (int run = 0; run < kRuns; ++run) {
        platform::SetFileListFolder(kList, empty);
        platform::ProcessPendingToolkitEvents();
        list.push_back(Milliseconds([&] {
            platform::SetFileListFolder(kList, path);
            figures.rows = platform::FileListRowCount(kList);
        }));
        // The same, until the view has laid out and painted what it shows.
        platform::SetFileListFolder(kList, empty);
        platform::ProcessPendingToolkitEvents();
        settled.push_back(Milliseconds([&] {
            platform::SetFileListFolder(kList, path);
            platform::ProcessPendingToolkitEvents();
        }));
        ls.push_back(Milliseconds([&] { LsLong(path); }));
        qfsm.push_back(Milliseconds([&] { LoadWithFileSystemModel(folder, entries); }));
    }
    figures.list = Median(list);
    figures.listSettled = Median(settled);
    figures.ls = Median(ls);
    figures.qfsm = Median(qfsm);

    platform::SetFileListFolder(kList, empty);
    platform::ProcessPendingToolkitEvents();
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    platform::SetFileListFolder(kList, path);
    platform::ProcessPendingToolkitEvents();
    const std::size_t after = mallinfo2().uordblks;
    figures.bytesPerEntry = static_cast<double>(after - before) / entries;
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::string scratch = argc > 1 ? argv[1] : "/tmp/kv-filelist-bench";
    platform::InitToolkit(argc, argv);
    mkdir(scratch.c_str(), 0755);
    const std::string empty = scratch + "/empty";
    mkdir(empty.c_str(), 0755);

    platform::OpenWindow(0, 800, 600, "Banc d'essai", platform::kWindowSystemMenu);
    platform::UseWindowForControls(0);
    platform::CreateFileList(kList, 0, 0, 800, 600, empty + "/", platform::kGridLines);

    std::printf("locale for ls: LANG=%s LC_ALL=%s\n",
                std::getenv("LANG") ? std::getenv("LANG") : "",
                std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "");
    std::printf("%8s %10s %12s %10s %12s %9s %9s %10s\n", "entries", "list ms", "list+paint",
                "ls -l ms", "QFSModel ms", "list/ls", "list/QFSM", "bytes/row");
    bool met = true;
    for (int entries : {10000, 100000}) {
        const std::string folder = scratch + "/folder" + std::to_string(entries);
        struct stat st;
        if (stat(folder.c_str(), &st) != 0) {
            MakeFolder(folder, entries);
        }
        const Figures f = Measure(QString::fromStdString(folder) + "/",
                                  QString::fromStdString(empty) + "/", entries);
        std::printf("%8d %10.1f %12.1f %10.1f %12.1f %9.2f %9.2f %10.0f   (%d rows)\n", entries,
                    f.list, f.listSettled, f.ls, f.qfsm, f.list / f.ls, f.list / f.qfsm,
                    f.bytesPerEntry, f.rows);
        if (entries == 100000) {
            met = f.list <= f.ls && f.list * 3 <= f.qfsm && f.bytesPerEntry <= 300;
        }
    }
    std::printf("targets at 100,000 (list <= ls -l, <= QFSModel / 3, <= 300 bytes/row): %s\n",
                met ? "met" : "NOT met");
    platform::CloseWindowById(0);
    platform::EndToolkit();
    return 0;
}
