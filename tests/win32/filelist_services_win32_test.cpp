// What the Windows file list stands on: reading a folder (every name the system can hold, an
// unpaired surrogate included), the drive list, and the folder watcher's reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/filelist.h"
#include "platform/filelist/win32/drive_roots_win32.h"
#include "platform/filelist/win32/folder_items_win32.h"
#include "platform/filelist/win32/folder_watcher_win32.h"
#include "platform/files.h"
#include "platform/files/win32/held_folders_win32.h"
#include "platform/files/wtf8.h"
#include "win32/support/win_tree.h"

namespace {

using namespace win_test;
using platform::filelist::win32::FolderItem;
using platform::filelist::win32::FolderWatcher;
using platform::filelist::win32::ReadFolderItems;

// "d" U+D800 "x": a name that only the UTF-16 of Windows can hold.
const std::wstring kSurrogateName = std::wstring(L"d") + wchar_t(0xD800) + L"x.txt";

// Reduces items to comparable text: a folder gets a trailing "/", and sorting removes any
// dependence on the order the system lists entries in. The sort goes by byte, so capitals come
// before small letters and expected lists must be written that way, as with "README", "Vid...",
// "r...".
std::vector<std::string> Names(const std::vector<FolderItem>& items) {
    std::vector<std::string> names;
    for (const FolderItem& item : items) {
        names.push_back(item.name + (item.folder ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FolderItems, ReadsEveryNameWithSizeAndTime) {
    WinTree tree;
    // Names are UTF-8 bytes, where \xc3\xa9 is one accented letter. A hex escape runs on through
    // hex digits, so the character after \xa9 must not be 0-9 or a-f.
    tree.MakeFile("r\xc3\xa9sum\xc3\xa9.txt", "12345");
    tree.MakeFile("README", "");
    tree.MakeDir("Vid\xc3\xa9os");

    std::vector<FolderItem> items;
    ASSERT_TRUE(ReadFolderItems(tree.Root(), "*", items));
    EXPECT_EQ(Names(items),
              (std::vector<std::string>{"README", "Vid\xc3\xa9os/", "r\xc3\xa9sum\xc3\xa9.txt"}));
    for (const FolderItem& item : items) {
        if (item.name == "r\xc3\xa9sum\xc3\xa9.txt") {
            EXPECT_EQ(item.size, 5);
            // The stored time is compared with the present in whole seconds, with 300 seconds of
            // slack either way. A value in another unit or counted from another epoch would miss
            // that window by far.
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            EXPECT_LE(std::abs(item.modified - now), 300) << "seconds since 1970";
        }
    }
}

TEST(FolderItems, NameWithAnUnpairedSurrogateSurvives) {
    WinTree tree;
    // The file is created through the wide call, with the name appended after the conversion of
    // the root, so the surrogate reaches the system untouched by ToWide.
    const HANDLE odd = CreateFileW(ToWide(tree.Root()).append(kSurrogateName).c_str(),
                                   GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (odd == INVALID_HANDLE_VALUE) {
        GTEST_SKIP() << "this system cannot hold the name (Wine keeps names as UTF-8 on the Unix "
                        "file system, where an unpaired surrogate has no form)";
    }
    // The handle was opened with share mode 0, so the deletion at the end of the test would be
    // refused while it stayed open.
    CloseHandle(odd);
    std::vector<FolderItem> items;
    ASSERT_TRUE(ReadFolderItems(tree.Root(), "*", items));
    // Stops the test here on a wrong count, because items[0] is read next.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, platform::wtf8::FromWide(kSurrogateName));
    // The name read back addresses the file: nothing was lost on the way.
    const std::string path = tree.Root() + items[0].name;
    EXPECT_EQ(platform::PathKind(path), 0);
    EXPECT_TRUE(platform::DeleteOneFile(path, false));
}

TEST(FolderItems, PatternTakesFilesOnlyAndEveryFolder) {
    WinTree tree;
    tree.MakeFile("a.TXT");
    tree.MakeFile("b.bin");
    tree.MakeFile("sans-point");
    tree.MakeDir("dossier.bin");
    tree.MakeDir("autre");
    // The pattern filters files only, so both folders appear in each case, even "autre/" for
    // "*.txt". The rows also fix that case is ignored ("*.txt" takes "a.TXT") and that ".*"
    // accepts a name with no dot ("*.*" and "sans-point.*" both take "sans-point").
    const struct {
        std::string pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.txt", {"a.TXT", "autre/", "dossier.bin/"}},
        {"*.*", {"a.TXT", "autre/", "b.bin", "dossier.bin/", "sans-point"}},
        {"?.bin", {"autre/", "b.bin", "dossier.bin/"}},
        {"sans-point.*", {"autre/", "dossier.bin/", "sans-point"}},
    };
    for (const auto& c : cases) {
        std::vector<FolderItem> items;
        ASSERT_TRUE(ReadFolderItems(tree.Root(), c.pattern, items));
        EXPECT_EQ(Names(items), c.names) << c.pattern;
    }
}

TEST(FolderItems, FolderThatCannotBeReadGivesNothing) {
    WinTree tree;
    std::vector<FolderItem> items;
    // Three ways to fail: a folder that does not exist, a path that names a file, and an empty
    // path. They share one vector, so the last check covers all three.
    EXPECT_FALSE(ReadFolderItems(tree.Path("absent\\"), "*", items));
    EXPECT_FALSE(ReadFolderItems(tree.MakeFile("fichier"), "*", items));
    EXPECT_FALSE(ReadFolderItems("", "*", items));
    EXPECT_TRUE(items.empty());
}

TEST(DriveList, ListsTheDrivesWithoutAskingThem) {
    const std::vector<std::string> roots = platform::DriveRoots();
    ASSERT_FALSE(roots.empty());
    // Assumes that the machine running the test has a C: drive, and the check below that it is a
    // fixed one.
    EXPECT_NE(std::find(roots.begin(), roots.end(), "C:\\"), roots.end());
    for (const std::string& root : roots) {
        EXPECT_EQ(root.size(), 3u) << root;
        EXPECT_EQ(root.substr(1), ":\\") << root;
    }
    using platform::filelist::win32::DriveKind;
    EXPECT_EQ(platform::filelist::win32::DriveKindOf("C:\\"), DriveKind::Fixed);
    // "?" can never be a drive letter, so this root stands for a drive that is not there: its kind
    // is Unknown and its label is empty rather than an error.
    EXPECT_EQ(platform::filelist::win32::DriveKindOf("?:\\"), DriveKind::Unknown);
    EXPECT_EQ(platform::filelist::win32::FixedDriveLabel("?:\\"), "");
}

// Counts the watcher's reports, which arrive on its own thread, by the watch they are about.
class Reports {
public:
    // The callback keeps a pointer to this object, so a Reports must outlive the watcher that
    // calls it. The tests declare it before the watcher, which is therefore destroyed first.
    FolderWatcher::Notify Callback() {
        return [this](std::uint64_t watch, FolderWatcher::Report report) {
            {
                // The inner block releases the lock before notify_all, so a woken waiter can take
                // the mutex straight away.
                const std::lock_guard lock(mutex_);
                // Chooses the map by the kind of report: LetGo goes to letGo_, anything else to
                // changes_. A watch seen for the first time starts from zero.
                ++(report == FolderWatcher::Report::LetGo ? letGo_ : changes_)[watch];
            }
            changed_.notify_all();
        };
    }
    // A watch with no reports gives 0, since operator[] adds a zero entry; that insertion is also
    // why the method is not const.
    int Count(std::uint64_t watch) {
        const std::lock_guard lock(mutex_);
        return changes_[watch];
    }
    // Bounded wait for at least `count` reports of a change of the folder of `watch`.
    bool WaitFor(std::uint64_t watch, int count, int milliseconds = 5000) {
        std::unique_lock lock(mutex_);
        // The condition is tested before any sleep, so reports that came earlier count too. The
        // count is a running total: to wait for a new report, pass the earlier count plus one.
        return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [&] { return changes_[watch] >= count; });
    }
    // Bounded wait for the report that `watch` let go of its folder.
    bool WaitForLetGo(std::uint64_t watch, int milliseconds = 5000) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [&] { return letGo_[watch] > 0; });
    }

private:
    // Guards both maps, which the watcher's thread writes and the test's thread reads.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::uint64_t, int> changes_;
    std::map<std::uint64_t, int> letGo_;
};

// Watches `folder`, once the watch is in place.
std::uint64_t WatchNow(FolderWatcher& watcher, const std::string& folder) {
    const std::uint64_t watch = watcher.Watch(folder);
    // Without this wait, a change made right after the call could come before the watch exists and
    // never be reported.
    watcher.WaitUntilWatching(watch);
    return watch;
}

struct DiskChange {
    const char* what;
    void (*apply)(WinTree&);
};

// Each change is applied to a fresh tree that holds only "old.txt" with one byte. The lambdas
// capture nothing, which lets them convert to the plain function pointer.
const DiskChange kChanges[] = {
    {"new file", [](WinTree& t) { t.MakeFile("nouveau.txt"); }},
    {"delete", [](WinTree& t) { DeleteFileW(ToWide(t.Path("old.txt")).c_str()); }},
    {"rename",
     [](WinTree& t) {
         MoveFileW(ToWide(t.Path("old.txt")).c_str(), ToWide(t.Path("new.txt")).c_str());
     }},
    {"new folder", [](WinTree& t) { t.MakeDir("sub"); }},
    {"grows", [](WinTree& t) { t.MakeFile("old.txt", "more content than before"); }},
    {"attributes", [](WinTree& t) { t.SetAttributes("old.txt", FILE_ATTRIBUTE_READONLY); }},
};

TEST(FolderWatcher, ReportsEachKindOfChange) {
    for (const DiskChange& change : kChanges) {
        WinTree tree;
        tree.MakeFile("old.txt", "1");
        // New for each change, so that a report of an earlier one cannot satisfy the wait.
        Reports reports;
        FolderWatcher watcher(reports.Callback(), nullptr);
        const std::uint64_t watch = WatchNow(watcher, tree.Root());
        change.apply(tree);
        EXPECT_TRUE(reports.WaitFor(watch, 1)) << change.what;
        watcher.Watch("");
    }
}

// How changes are grouped depends on timing, so the test sets an upper bound and not an exact
// number: 200 new files, at most 20 reports when counted.
TEST(FolderWatcher, ReportsABurstAFewTimesOnly) {
    WinTree tree;
    Reports reports;
    FolderWatcher watcher(reports.Callback(), nullptr);
    const std::uint64_t watch = WatchNow(watcher, tree.Root());
    for (int i = 0; i < 200; ++i) {
        tree.MakeFile("f" + std::to_string(i) + ".txt", "x");
    }
    ASSERT_TRUE(reports.WaitFor(watch, 1));
    // Once the burst has settled, one more change gives exactly one more report.
    const int afterBurst = reports.Count(watch);
    EXPECT_LE(afterBurst, 20) << "a burst is reported a few times, not once per change";
    tree.MakeFile("last.txt");
    EXPECT_TRUE(reports.WaitFor(watch, afterBurst + 1));
}

TEST(FolderWatcher, ForgetsTheFolderWatchedBefore) {
    WinTree first;
    WinTree second;
    Reports reports;
    FolderWatcher watcher(reports.Callback(), nullptr);
    const std::uint64_t earlier = WatchNow(watcher, first.Root());
    // The same watcher takes a second folder, which replaces the first. Each watch has its own
    // number, so reports of the two can be told apart.
    const std::uint64_t watch = WatchNow(watcher, second.Root());
    first.MakeFile("ignored.txt");
    second.MakeFile("seen.txt");
    ASSERT_TRUE(reports.WaitFor(watch, 1));
    const std::uint64_t none = WatchNow(watcher, "");
    // Read only after the watch has moved to the empty folder, so the reports already counted for
    // "seen.txt" are not mistaken for new ones.
    const int seen = reports.Count(watch);
    second.MakeFile("after.txt");
    first.MakeFile("after.txt");
    // Nothing is watched any more, so nothing can come; the wait is the settle time and more.
    EXPECT_FALSE(reports.WaitFor(watch, seen + 1, 3 * FolderWatcher::kSettleMs));
    EXPECT_EQ(reports.Count(earlier), 0);
    EXPECT_EQ(reports.Count(none), 0);
}

bool UnderWine() {
    // Wine's ntdll exports this function and the one of Windows does not. ntdll is loaded in every
    // process, so the module handle needs no check.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(FolderWatcher, ReportsTheWatchedFolderGoingAway) {
    if (UnderWine()) {
        GTEST_SKIP() << "Wine 8 ends no directory watch when the folder itself is deleted";
    }
    WinTree tree;
    const std::string folder = tree.MakeDir("parti");
    Reports reports;
    FolderWatcher watcher(reports.Callback(), nullptr);
    const std::uint64_t watch = WatchNow(watcher, folder);
    RemoveDirectoryW(ToWide(tree.Path("parti")).c_str());
    // The loss of the folder itself is expected among the changes, not as a LetGo report.
    EXPECT_TRUE(reports.WaitFor(watch, 1));
}

bool Exists(const std::string& path) {
    // The call gives this value on every failure, so a path that cannot be queried also counts as
    // not there.
    return GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A folder some handle holds is only marked for deletion: it stays until the handle goes.
// The watcher lets go of the folder a removal names, and of every folder inside it.
TEST(FolderWatcher, LetsGoOfAFolderTheProgramRemoves) {
    struct Case {
        const char* watched;
        const char* removed;
        bool letsGo;
    };
    // The match ignores case and a trailing slash. It goes by whole path components: "dossier2"
    // merely begins with "dossier" and stays watched, and removing "dossier/sous" leaves the watch
    // on its parent alone.
    const Case cases[] = {
        {"dossier", "dossier", true},       {"dossier/sous", "dossier", true},
        {"dossier/", "DOSSIER", true},      {"dossier2", "dossier", false},
        {"dossier", "dossier/sous", false},
    };
    for (const Case& c : cases) {
        WinTree tree;
        tree.MakeDir("dossier/sous");
        tree.MakeDir("dossier2");
        Reports reports;
        FolderWatcher watcher(reports.Callback(), nullptr);
        const std::uint64_t watch = WatchNow(watcher, tree.Path(c.watched));
        // Only the path is given, not the watcher: the watcher has to be reached through the
        // folder it holds.
        platform::win32::LetGoOfFolder(ToWide(tree.Path(c.removed)));
        // A wait that should fail always lasts its full time, so the negative cases get 300 ms and
        // the positive ones up to 5000.
        EXPECT_EQ(reports.WaitForLetGo(watch, c.letsGo ? 5000 : 300), c.letsGo)
            << c.watched << " / " << c.removed;
        if (c.letsGo) {
            const std::string removed = tree.Path(c.removed);
            // The watcher is still alive here, so the folder can vanish only if its handle on it
            // was really closed.
            RemoveTree(ToWide(removed));
            EXPECT_FALSE(Exists(removed)) << "removed for good, not only marked: " << c.watched;
        }
    }
}

// The system asks before it lets a volume go (a drive the user ejects): the watcher of a
// folder on it lets go, and the folder is free.
TEST(FolderWatcher, LetsGoOfAFolderOnAVolumeThatIsToGo) {
    WinTree tree;
    const std::string folder = tree.MakeDir("cle");
    Reports reports;
    FolderWatcher watcher(reports.Callback(), nullptr);
    const std::uint64_t watch = WatchNow(watcher, folder);
    // The system names the volume by a handle the program holds on it.
    const HANDLE onVolume =
        CreateFileW(ToWide(tree.Root()).c_str(), FILE_LIST_DIRECTORY,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Opening a directory with CreateFileW requires FILE_FLAG_BACKUP_SEMANTICS. The handle is on
    // the root of the tree, not on the watched folder, so the match has to be made by volume.
    ASSERT_NE(onVolume, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(watcher.LetGoOfVolumeOf(onVolume));
    CloseHandle(onVolume);
    // Reports arrive on the watcher's thread, so this one may come after the call above has
    // returned.
    EXPECT_TRUE(reports.WaitForLetGo(watch));
    EXPECT_TRUE(RemoveDirectoryW(ToWide(folder).c_str()));
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(watcher.LetGoOfVolumeOf(onVolume)) << "nothing is held any more";
}

}  // namespace
