// What the Windows file list stands on: reading a folder (every name the system can hold, an
// unpaired surrogate included), the drive list, and the folder watcher's reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/filelist.h"
#include "platform/filelist/win32/drive_roots_win32.h"
#include "platform/filelist/win32/folder_items_win32.h"
#include "platform/filelist/win32/folder_watcher_win32.h"
#include "platform/files.h"
#include "platform/files/wtf8.h"
#include "win32/support/win_tree.h"

namespace {

using namespace win_test;
using platform::filelist::win32::FolderItem;
using platform::filelist::win32::FolderWatcher;
using platform::filelist::win32::ReadFolderItems;

// "d" U+D800 "x": a name that only the UTF-16 of Windows can hold.
const std::wstring kSurrogateName = std::wstring(L"d") + wchar_t(0xD800) + L"x.txt";

// Puts the items in a form that compares whatever order the folder was read in. A folder gets a
// trailing "/", so "autre" as a folder and "autre" as a file give different strings.
std::vector<std::string> Names(const std::vector<FolderItem>& items) {
    std::vector<std::string> names;
    for (const FolderItem& item : items) {
        names.push_back(item.name + (item.folder ? "/" : ""));
    }
    // Plain byte order, in which capitals come before small letters: "README", "Vid\xc3\xa9os/",
    // "r\xc3\xa9sum\xc3\xa9.txt". The expected lists in the tests below have to be written in this
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FolderItems, ReadsEveryNameWithSizeAndTime) {
    WinTree tree;
    // The bytes c3 a9 are "é" in UTF-8. A hex escape swallows as many hex digits as follow it, so
    // this spelling works because "s", "." and "o" are not hex digits. A name with a letter from a
    // to f after the accent would need its literal split in two.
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
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            // The file was written moments ago, so its time must be close to the present in Unix
            // seconds. Five minutes of slack absorb a slow machine or a coarse file clock, while a
            // value in another unit or from another epoch would still miss by far.
            EXPECT_LE(std::abs(item.modified - now), 300) << "seconds since 1970";
        }
    }
}

TEST(FolderItems, NameWithAnUnpairedSurrogateSurvives) {
    WinTree tree;
    // The file is made with the wide call directly, so the name reaches the system without going
    // through any conversion to bytes first. The root is joined to the name as it stands, because
    // its text already ends with a separator.
    const HANDLE odd = CreateFileW(ToWide(tree.Root()).append(kSurrogateName).c_str(),
                                   GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (odd == INVALID_HANDLE_VALUE) {
        GTEST_SKIP() << "this system cannot hold the name (Wine keeps names as UTF-8 on the Unix "
                        "file system, where an unpaired surrogate has no form)";
    }
    // The handle was opened with no sharing, so the deletion at the end of the test would fail
    // while it is still open.
    CloseHandle(odd);
    std::vector<FolderItem> items;
    ASSERT_TRUE(ReadFolderItems(tree.Root(), "*", items));
    ASSERT_EQ(items.size(), 1u);
    // WTF-8 writes an unpaired surrogate as three bytes, as if it were an ordinary code point:
    // U+D800 becomes ed a0 80. Strict UTF-8 has no such form, and a replacement character here
    // would lose the name.
    EXPECT_EQ(items[0].name, platform::wtf8::FromWide(kSurrogateName));
    // The name read back addresses the file: nothing was lost on the way.
    const std::string path = tree.Root() + items[0].name;
    // 0 is the kind expected for the plain file made above, so the narrow path has found its way
    // back to the same odd name.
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
    // The pattern filters files and lets folders through, which is why "dossier.bin/" is listed
    // even under "*.txt". Letter case does not count ("*.txt" takes "a.TXT"), and a final ".*"
    // also takes a name without a dot, as "sans-point" shows under both "*.*" and "sans-point.*".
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
    // Three ways to fail: a folder that does not exist, a path that is a file, and an empty path.
    // The same vector goes through all three calls, so an item left behind by one of them shows in
    // the last check.
    EXPECT_FALSE(ReadFolderItems(tree.Path("absent\\"), "*", items));
    EXPECT_FALSE(ReadFolderItems(tree.MakeFile("fichier"), "*", items));
    EXPECT_FALSE(ReadFolderItems("", "*", items));
    EXPECT_TRUE(items.empty());
}

TEST(DriveList, ListsTheDrivesWithoutAskingThem) {
    const std::vector<std::string> roots = platform::DriveRoots();
    ASSERT_FALSE(roots.empty());
    // The test expects a system drive named C:, which also serves below as the example of a fixed
    // drive.
    EXPECT_NE(std::find(roots.begin(), roots.end(), "C:\\"), roots.end());
    for (const std::string& root : roots) {
        EXPECT_EQ(root.size(), 3u) << root;
        EXPECT_EQ(root.substr(1), ":\\") << root;
    }
    using platform::filelist::win32::DriveKind;
    EXPECT_EQ(platform::filelist::win32::DriveKindOf("C:\\"), DriveKind::Fixed);
    // "?" cannot be a drive letter, so this root stands for a drive that does not exist: it must
    // give a plain Unknown and an empty label, not a failure.
    EXPECT_EQ(platform::filelist::win32::DriveKindOf("?:\\"), DriveKind::Unknown);
    EXPECT_EQ(platform::filelist::win32::FixedDriveLabel("?:\\"), "");
}

// Counts the watcher's reports, which arrive on its own thread.
class Reports {
public:
    FolderWatcher::Notify Callback() {
        // The callback holds a bare pointer to this object, so Reports must outlive the watcher
        // that calls it. The tests declare it before the watcher, and locals are destroyed in
        // reverse order.
        return [this] {
            {
                const std::lock_guard lock(mutex_);
                ++count_;
            }
            // Notified after the lock is released, so the woken thread does not run straight into
            // a mutex that is still held.
            changed_.notify_all();
        };
    }
    int Count() {
        const std::lock_guard lock(mutex_);
        return count_;
    }
    // Bounded wait for at least `count` reports.
    bool WaitFor(int count, int milliseconds = 5000) {
        std::unique_lock lock(mutex_);
        // The condition is tested before the first sleep, so a report that came before this call
        // counts and is not waited for again. It is tested again on each wake-up, which covers
        // spurious ones, and the result after the time limit is whether the count was reached.
        return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [&] { return count_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// One way to change a folder, with the text that names it in a failure message. The lambdas of the
// table capture nothing, which is what lets them convert to this plain function pointer.
struct DiskChange {
    const char* what;
    void (*apply)(WinTree&);
};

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
        // Written before the watch starts, so that making the file is not itself the change being
        // reported. Each turn has its own tree, count and watcher, and nothing carries over from
        // the kind of change before.
        tree.MakeFile("old.txt", "1");
        Reports reports;
        FolderWatcher watcher(reports.Callback());
        watcher.Watch(tree.Root());
        change.apply(tree);
        EXPECT_TRUE(reports.WaitFor(1)) << change.what;
        // An empty path ends the watch, here while the count and the folder still exist.
        watcher.Watch("");
    }
}

TEST(FolderWatcher, ReportsABurstAFewTimesOnly) {
    WinTree tree;
    Reports reports;
    FolderWatcher watcher(reports.Callback());
    watcher.Watch(tree.Root());
    for (int i = 0; i < 200; ++i) {
        tree.MakeFile("f" + std::to_string(i) + ".txt", "x");
    }
    ASSERT_TRUE(reports.WaitFor(1));
    // Once the burst has settled, one more change gives exactly one more report.
    const int afterBurst = reports.Count();
    // The bound is loose on purpose, since the number of reports depends on how long the 200 files
    // take to write. It still rules out one report per file.
    EXPECT_LE(afterBurst, 20) << "a burst is reported a few times, not once per change";
    tree.MakeFile("last.txt");
    EXPECT_TRUE(reports.WaitFor(afterBurst + 1));
}

TEST(FolderWatcher, ForgetsTheFolderWatchedBefore) {
    WinTree first;
    WinTree second;
    Reports reports;
    FolderWatcher watcher(reports.Callback());
    watcher.Watch(first.Root());
    // A second call replaces the folder rather than adding one: one watcher follows one folder at
    // a time.
    watcher.Watch(second.Root());
    first.MakeFile("ignored.txt");
    second.MakeFile("seen.txt");
    ASSERT_TRUE(reports.WaitFor(1));
    watcher.Watch("");
    // Read after the watch has ended, so the reports that "seen.txt" caused are part of the
    // starting count and cannot pass for new ones.
    const int seen = reports.Count();
    second.MakeFile("after.txt");
    first.MakeFile("after.txt");
    // Nothing is watched any more, so nothing can come; the wait is the settle time and more.
    EXPECT_FALSE(reports.WaitFor(seen + 1, 3 * FolderWatcher::kSettleMs));
}

bool UnderWine() {
    // Wine's ntdll exports this function and the one of Windows does not. The library is loaded in
    // every Windows process, so its handle can be asked for without loading anything.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(FolderWatcher, ReportsTheWatchedFolderGoingAway) {
    if (UnderWine()) {
        GTEST_SKIP() << "Wine 8 ends no directory watch when the folder itself is deleted";
    }
    WinTree tree;
    const std::string folder = tree.MakeDir("parti");
    Reports reports;
    FolderWatcher watcher(reports.Callback());
    watcher.Watch(folder);
    // This call removes empty folders only, and nothing was put in this one. The watched folder is
    // a child of the tree, so the tree's own root stays in place.
    RemoveDirectoryW(ToWide(tree.Path("parti")).c_str());
    EXPECT_TRUE(reports.WaitFor(1));
}

}  // namespace
