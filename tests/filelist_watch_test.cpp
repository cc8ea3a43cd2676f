// The file list re-reads the folder it shows when the folder changes on disk, keeps what the
// user had selected and where the list was scrolled, and does so a few times per burst only.
// It never goes stale: a folder replaced, moved away or missing for a while, and changes too
// many for the system to tell one by one, all end with the list showing what is on disk.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <utime.h>

#include <QScrollBar>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "filelist_fixture.h"
#include "platform/filelist/folder_watcher.h"

namespace {

using namespace filelist_test;
using platform::ControlEventType;

using FileListWatchTest = FileListFixture;

// Upper limit for changes that must show up. Tests that expect no report wait for kMaxDelayMs plus
// a margin instead, since they always have to sit out the whole time.
constexpr int kWaitMs = 5000;
// Enough for 20,000 files to be written and listed on a slow, sanitized build.
constexpr int kManyFilesWaitMs = 120000;
// A complete list has one row more than this, because the ".." row counts too.
constexpr int kManyFiles = 20000;

// posix_spawn takes the environment as an argument; passing this one on gives the script the
// test's own PATH, by which it finds rm, cp and sleep.
extern "C" char** environ;

// Another program: the shell running `script` with `args` as $1, $2...
class ShellChild {
public:
    ShellChild(const std::string& script, const std::vector<std::string>& args) {
        // After the script, sh takes the next word as $0, so the second "sh" fills that place and
        // `args` begin at $1. The pointers borrow from `script` and `args`, which outlive the
        // spawn call.
        std::vector<const char*> argv = {"sh", "-c", script.c_str(), "sh"};
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        argv.push_back(nullptr);
        // Failure comes back as a nonzero return value, and pid_ may then hold anything, so it is
        // set back to -1.
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv.data()),
                        environ) != 0) {
            pid_ = -1;
        }
    }
    // Blocks until the script ends, so a script that loops until told to stop must be told before
    // this object goes out of scope.
    ~ShellChild() { Wait(); }
    // Two copies would both try to reap the same process.
    ShellChild(const ShellChild&) = delete;
    ShellChild& operator=(const ShellChild&) = delete;

    // Ask right after construction: once Running() or Wait() has reaped the child, pid_ is -1 and
    // this returns false too.
    bool Started() const { return pid_ > 0; }
    bool Running() {
        // With WNOHANG, waitpid returns 0 while the child lives and its pid once it has ended.
        // That call also reaps it, so the status is kept in status_ for a later Wait().
        if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
        }
        return pid_ > 0;
    }
    // The exit status once it has ended.
    int Wait() {
        // Skipped when the child is already reaped, which makes repeated calls return the same
        // remembered status. Check Started() first, as status_ begins at 0 and that reads as exit
        // code 0.
        if (pid_ > 0 && waitpid(pid_, &status_, 0) == pid_) {
            pid_ = -1;
        }
        // A child ended by a signal has no exit code and gives -1.
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    // -1 when there is nothing to wait for: not started, or already reaped.
    pid_t pid_ = -1;
    int status_ = 0;
};

// Writes the files of the shell loops quickly, the shell's `:` needing no process per file.
const char kWriteFiles[] = "i=0; while [ $i -lt $2 ]; do : > \"$1/f$i.dat\"; i=$((i+1)); done";

// directory_iterator leaves out "." and "..", so a list showing this folder has one row more than
// the result.
int EntriesIn(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// Makes empty files f0.dat, f1.dat and so on, the same names kWriteFiles gives. A file that cannot
// be opened is skipped, and shows up only in the callers' row counts.
void WriteFiles(const std::string& folder, int count) {
    for (int i = 0; i < count; ++i) {
        const int fd = open((folder + "/f" + std::to_string(i) + ".dat").c_str(),
                            O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Closed at once, as thousands of open files would run into the descriptor limit.
            close(fd);
        }
    }
}

TEST_F(FileListWatchTest, NewFileAppearsAndSelectionSurvives) {
    tree_.CreateFile("b.txt");
    tree_.CreateFile("d.txt");
    Create(tree_.Root());
    platform::SetFileListRowSelected(kList, RowOf("d.txt"), true);
    platform::SetFileListRowSelected(kList, RowOf("b.txt"), true);
    // Clears out what the selecting caused, so that a Change counted at the end can only stem from
    // the re-list.
    TakeEvents();

    tree_.CreateFile("a.txt");
    tree_.CreateFile("c.txt");
    std::vector<platform::Event> seen;
    // Both files are made before this wait and the names are compared after the first report, so
    // one re-list has to bring both.
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs, &seen));
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "a.txt", "b.txt", "c.txt", "d.txt"}));
    // The new files shift the rows: b.txt goes from 1 to 2 and d.txt from 2 to 4. Selection
    // therefore has to follow names, not row numbers, and RowOf is asked anew.
    EXPECT_EQ(platform::FileListFirstSelectedRow(kList), RowOf("b.txt"));
    EXPECT_NE(platform::FileListRowState(kList, RowOf("d.txt")) & platform::kItemSelected, 0);
    EXPECT_EQ(platform::FileListRowState(kList, RowOf("c.txt")) & platform::kItemSelected, 0);
    EXPECT_EQ(List()->FocusRow(), RowOf("b.txt"));
    EXPECT_EQ(Count(seen, ControlEventType::Change), 0) << "a re-list is not the user's change";
}

struct DiskChange {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture and get the tree as their
    // argument.
    void (*apply)(testing_support::TempTree&);
    // All rows expected afterwards, in display order: the parent, then folders, then files, which
    // is why "sub" stands before "keep.txt".
    std::vector<std::string> names;
};

class DiskChangeTest : public FileListFixture, public ::testing::WithParamInterface<DiskChange> {};

TEST_P(DiskChangeTest, RelistsAfterTheChange) {
    tree_.CreateFile("keep.txt", "1");
    tree_.CreateFile("old.txt", "1");
    Create(tree_.Root());
    GetParam().apply(tree_);
    // For "grows" and "touched" the names stay the same, so this report is the only proof that the
    // change was noticed.
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs)) << GetParam().what;
    EXPECT_EQ(Names(), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DiskChangeTest,
    ::testing::Values(DiskChange{"delete",
                                 [](testing_support::TempTree& t) {
                                     std::remove(t.Path("old.txt").c_str());
                                 },
                                 {"..", "keep.txt"}},
                      DiskChange{"rename",
                                 [](testing_support::TempTree& t) {
                                     std::rename(t.Path("old.txt").c_str(),
                                                 t.Path("new.txt").c_str());
                                 },
                                 {"..", "keep.txt", "new.txt"}},
                      DiskChange{"new folder",
                                 [](testing_support::TempTree& t) { t.CreateDir("sub"); },
                                 {"..", "sub", "keep.txt", "old.txt"}},
                      DiskChange{"grows",
                                 [](testing_support::TempTree& t) {
                                     std::ofstream file(t.Path("old.txt"), std::ios::app);
                                     // A failed ASSERT leaves only this lambda, not the test,
                                     // which still goes on to its wait.
                                     ASSERT_TRUE(file.is_open());
                                     file << "more";
                                 },
                                 {"..", "keep.txt", "old.txt"}},
                      DiskChange{"touched",
                                 [](testing_support::TempTree& t) {
                                     // Sets access and modification time to a fixed past moment;
                                     // name, size and contents stay, so only the file's attributes
                                     // change.
                                     utimbuf times{1000000000, 1000000000};
                                     utime(t.Path("old.txt").c_str(), &times);
                                 },
                                 {"..", "keep.txt", "old.txt"}}));

TEST_F(FileListWatchTest, ChangeInASubfolderIsNotWatched) {
    tree_.CreateDir("sub");
    Create(tree_.Root());
    tree_.CreateFile("sub/deep.txt");
    // Waits longer than kMaxDelayMs, so that a re-list merely held back would still be caught.
    EXPECT_FALSE(WaitForReport(ControlEventType::FolderRefreshed,
                               platform::filelist::FolderWatcher::kMaxDelayMs + 500));
}

TEST_F(FileListWatchTest, BurstOfFilesRelistsAFewTimesOnly) {
    Create(tree_.Root());
    constexpr int kFiles = 2000;
    for (int i = 0; i < kFiles; ++i) {
        // Padded to five digits: 7 becomes f00007.dat.
        tree_.CreateFile(QStringLiteral("f%1.dat").arg(i, 5, 10, QLatin1Char('0')).toStdString(),
                         "data");
    }
    std::vector<platform::Event> seen;
    QDeadlineTimer deadline(30000);
    // A report may come while only part of the files is listed, so the loop goes on until the
    // count is right or the overall deadline passes. `seen` is handed to each wait to count the
    // reports of the whole burst.
    while (platform::FileListRowCount(kList) != kFiles + 1 && !deadline.hasExpired()) {
        WaitForReport(ControlEventType::FolderRefreshed, 1000, &seen);
    }
    ASSERT_EQ(platform::FileListRowCount(kList), kFiles + 1);
    // Nothing more arrives once the folder is quiet.
    EXPECT_FALSE(WaitForReport(ControlEventType::FolderRefreshed,
                               platform::filelist::FolderWatcher::kMaxDelayMs + 500, &seen));
    const int relists = Count(seen, ControlEventType::FolderRefreshed);
    EXPECT_GE(relists, 1);
    EXPECT_LE(relists, 20) << "one re-list per burst, or one a second while it goes on";
}

TEST_F(FileListWatchTest, ScrollPositionAndFocusSurviveARelist) {
    for (int i = 0; i < 300; ++i) {
        tree_.CreateFile(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')).toStdString());
    }
    Create(tree_.Root());
    List()->Details()->LayOutNow();
    QScrollBar* bar = List()->Details()->verticalScrollBar();
    // A scroll bar clamps its value to its maximum, so without this room setValue(100) would not
    // give 100.
    ASSERT_GT(bar->maximum(), 100);
    platform::SetFileListRowSelected(kList, 150, true);
    TakeEvents();
    // Set after the selection, so that any scrolling the selecting does cannot change the starting
    // position.
    bar->setValue(100);
    // Row 0 is "..", so row 150 is f149.txt.
    const std::string focused = platform::FileListRowName(kList, 150);
    // Sorts behind the f files, so no row above moves and the same scroll value still shows the
    // same files.
    tree_.CreateFile("zzz.txt");
    ASSERT_TRUE(WaitForReport(ControlEventType::FolderRefreshed, kWaitMs));
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(platform::FileListRowName(kList, List()->FocusRow()), focused);
}

// How another program puts a new folder where the shown one was, leaving one file "a" in it.
struct Replacement {
    const char* what;
    void (*replace)(const std::string& folder);  // without the trailing separator
};

// GoogleTest finds this by argument type and prints the case's label instead of its raw bytes.
void PrintTo(const Replacement& c, std::ostream* out) {
    *out << c.what;
}

void Touch(const std::string& path) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // caller's next step.
    std::ofstream(path) << "x";
}

class FolderReplacedTest : public FileListFixture,
                           public ::testing::WithParamInterface<Replacement> {};

TEST_P(FolderReplacedTest, ListShowsAndWatchesTheNewFolder) {
    const std::string shown = tree_.CreateDir("shown");
    tree_.CreateFile("shown/before.txt");
    Create(shown);
    // Without the trailing separator, adding ".old" names a sibling, "shown.old", and not an entry
    // inside the folder.
    GetParam().replace(shown.substr(0, shown.size() - 1));
    // Waits for the final names and not for one report, as a replacement in several steps may be
    // listed halfway.
    EXPECT_TRUE(WaitForNames({"..", "a"}, kWaitMs)) << GetParam().what;
    // A single re-list would pass the check above; only a watch on the new folder notices this
    // second file.
    tree_.CreateFile("shown/b");
    EXPECT_TRUE(WaitForNames({"..", "a", "b"}, kWaitMs)) << GetParam().what << ": not watched";
    EXPECT_EQ(platform::FileListFolder(kList), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, FolderReplacedTest,
    ::testing::Values(Replacement{"deleted and made again",
                                  [](const std::string& folder) {
                                      std::filesystem::remove_all(folder);
                                      std::filesystem::create_directory(folder);
                                      Touch(folder + "/a");
                                  }},
                      Replacement{"moved away, a new one made in its place",
                                  [](const std::string& folder) {
                                      // The old folder lives on under another name, so a watch
                                      // tied to it and not to the path would stay valid yet hear
                                      // nothing of the new one.
                                      std::filesystem::rename(folder, folder + ".old");
                                      std::filesystem::create_directory(folder);
                                      Touch(folder + "/a");
                                  }},
                      Replacement{"another folder moved into its place",
                                  [](const std::string& folder) {
                                      std::filesystem::create_directory(folder + ".new");
                                      // Filled before it is moved in, so no file is created at the
                                      // shown path afterwards and the arrival itself must cause
                                      // the listing.
                                      Touch(folder + ".new/a");
                                      std::filesystem::rename(folder, folder + ".old");
                                      std::filesystem::rename(folder + ".new", folder);
                                  }}));

TEST_F(FileListWatchTest, FolderThatComesBackLaterIsWatchedAgain) {
    const std::string shown = tree_.CreateDir("shown");
    tree_.CreateFile("shown/before.txt");
    Create(shown);
    std::filesystem::remove_all(shown);
    // Makes sure the list has seen the folder missing before it comes back; otherwise this would
    // be just a quick replacement.
    ASSERT_TRUE(WaitForNames({".."}, kWaitMs)) << "a missing folder shows its parent row alone";
    tree_.CreateFile("shown/a");
    EXPECT_TRUE(WaitForNames({"..", "a"}, kWaitMs));
    tree_.CreateFile("shown/b");
    EXPECT_TRUE(WaitForNames({"..", "a", "b"}, kWaitMs));
}

TEST_F(FileListWatchTest, FolderMissingWhenShownIsWatchedOnceItExists) {
    // Only builds the path; the folder does not exist until a file is created in it below.
    Create(tree_.Path("later/"));
    ASSERT_EQ(Names(), (std::vector<std::string>{".."}));
    tree_.CreateFile("later/a");
    EXPECT_TRUE(WaitForNames({"..", "a"}, kWaitMs));
}

// 20,000 files arriving from another program, the list watching.
struct ManyFiles {
    const char* what;
    const char* script;     // $1 the shown folder, $2 the number of files or a full source folder
    bool fromCopy;          // $2 is a folder of kManyFiles files, made beforehand
    bool readWhileWriting;  // false: the list reads nothing until the program is done
};

void PrintTo(const ManyFiles& c, std::ostream* out) {
    *out << c.what;
}

class ManyFilesTest : public FileListFixture, public ::testing::WithParamInterface<ManyFiles> {};

TEST_P(ManyFilesTest, ListEndsWithEveryFile) {
    const ManyFiles& c = GetParam();
    const std::string shown = tree_.CreateDir("shown");
    const std::string folder = shown.substr(0, shown.size() - 1);
    // Becomes $2 of the script: the number of files, or the source folder for the copying case.
    std::string second = std::to_string(kManyFiles);
    if (c.fromCopy) {
        second = tree_.CreateDir("source");
        WriteFiles(second, kManyFiles);
    }
    Create(shown);
    ShellChild child(c.script, {folder, second});
    ASSERT_TRUE(child.Started());
    if (!c.readWhileWriting) {
        // Far more changes than the system queues for a watcher that does not read.
        ASSERT_EQ(child.Wait(), 0);
    }
    // The row count is compared only once the program has ended, so a passing match halfway does
    // not count. Running() reaps the child here, and the Wait() below returns the status it kept.
    const bool ended = WaitUntil(
        [&] { return !child.Running() && platform::FileListRowCount(kList) == kManyFiles + 1; },
        kManyFilesWaitMs);
    EXPECT_TRUE(ended) << c.what;
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(platform::FileListRowCount(kList) - 1, kManyFiles) << c.what;
}

// In the copying case `rm` has to come first: cp -r makes "$1" a copy of "$2" only if "$1" does
// not exist, and would otherwise put the source inside it as a subfolder.
INSTANTIATE_TEST_SUITE_P(
    FromAnotherProgram, ManyFilesTest,
    ::testing::Values(ManyFiles{"written one by one", kWriteFiles, false, true},
                      ManyFiles{"written while the list reads nothing", kWriteFiles, false, false},
                      ManyFiles{"shown folder deleted and copied anew",
                                "rm -rf \"$1\" && cp -r \"$2\" \"$1\"", true, true}));

TEST_F(FileListWatchTest, BurstThatNeverSettlesIsShownMeanwhileAndAtItsEnd) {
    const std::string shown = tree_.CreateDir("shown");
    const std::string folder = shown.substr(0, shown.size() - 1);
    // Lies beside the shown folder, not in it, so the stop file adds no row.
    const std::string stop = tree_.Path("stop");
    Create(shown);
    // A file every few milliseconds, far closer than the quiet time a burst needs to settle.
    ShellChild child("i=0; while [ ! -e \"$2\" ]; do : > \"$1/f$i\"; i=$((i+1)); sleep 0.005; done",
                     {folder, stop});
    ASSERT_TRUE(child.Started());
    // Three rows are the parent and at least two files. EXPECT and not ASSERT, because leaving the
    // test before the stop file exists would have ~ShellChild wait for a loop that does not end.
    EXPECT_TRUE(WaitUntil([] { return platform::FileListRowCount(kList) >= 3; }, kWaitMs * 4))
        << "shown while the burst goes on";
    // Shows that the rows came during the burst and not after it.
    EXPECT_TRUE(child.Running());
    tree_.CreateFile("stop-file");
    std::filesystem::rename(tree_.Path("stop-file"), stop);
    ASSERT_EQ(child.Wait(), 0);
    // Counted after the script has ended, so the number is final.
    const int written = EntriesIn(folder);
    EXPECT_TRUE(
        WaitUntil([&] { return platform::FileListRowCount(kList) == written + 1; }, kWaitMs))
        << "the last state is shown";
}

TEST_F(FileListWatchTest, RelistChangesTheModelInBatchesNotRowByRow) {
    const std::string shown = tree_.CreateDir("shown");
    const std::string folder = shown.substr(0, shown.size() - 1);
    WriteFiles(folder, 1000);
    Create(shown);
    QAbstractItemModel* model = List()->CurrentView()->model();
    int notifications = 0;
    for (auto signal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted}) {
        QObject::connect(model, signal, [&] { ++notifications; });
    }
    // A full reset counts as well, so either way of updating the model falls under the limit.
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++notifications; });
    // Removes 500 of the 1000 files; the 500 left and the parent row make the 501 awaited below.
    for (int i = 0; i < 1000; i += 2) {
        std::filesystem::remove(folder + "/f" + std::to_string(i) + ".dat");
    }
    ASSERT_TRUE(WaitUntil([] { return platform::FileListRowCount(kList) == 501; }, kWaitMs));
    // One notice per removed row would be 500; a re-list a second at most over the burst.
    EXPECT_LE(notifications, 10);
}

TEST_F(FileListWatchTest, DeletedFolderShowsOnlyParent) {
    const std::string sub = tree_.CreateDir("gone");
    tree_.CreateFile("gone/a.txt");
    Create(sub);
    ASSERT_EQ(platform::FileListRowCount(kList), 2);
    std::remove(tree_.Path("gone/a.txt").c_str());
    // rmdir removes only an empty folder, so the file has to go first.
    rmdir(tree_.Path("gone").c_str());
    QDeadlineTimer deadline(kWaitMs);
    while (platform::FileListRowCount(kList) != 1 && !deadline.hasExpired()) {
        WaitForReport(ControlEventType::FolderRefreshed, 500);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{".."}));
    // The list keeps the path it was given, though the folder is gone, and does not move up to the
    // parent.
    EXPECT_EQ(platform::FileListFolder(kList), sub);
}

}  // namespace
