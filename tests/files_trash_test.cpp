// The recycle bin, on both systems. On Linux the freedesktop.org trash, checked through a real
// trash client; the process gets a home of its own before anything reads it, so the user's
// real trash is never touched. On Windows the shell's own file operation, with the shell's own
// confirmation (the program does not suppress it), answered here as a person would: the
// confirmation is a dialog of this process, so a helper thread finds it and presses Yes or No.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <thread>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "support/private_home.h"
#include "support/test_volumes.h"
#endif

#include "files_fault_cases.h"
#include "platform/files.h"
#include "support/temp_tree.h"

namespace {

using testing_support::TempTree;

#ifdef _WIN32

// Presses `button` in the first dialog that the thread `owner` shows, until stopped.
class ConfirmationAnswer {
public:
    ConfirmationAnswer(DWORD owner, int button)
        : owner_(owner), button_(button), thread_([this] { Run(); }) {}
    ~ConfirmationAnswer() {
        stop_ = true;
        thread_.join();
    }
    ConfirmationAnswer(const ConfirmationAnswer&) = delete;
    ConfirmationAnswer& operator=(const ConfirmationAnswer&) = delete;
    int Answered() const { return answered_; }

private:
    struct Search {
        DWORD owner;
        HWND found;
    };

    static BOOL CALLBACK Visit(HWND window, LPARAM parameter) {
        auto* search = reinterpret_cast<Search*>(parameter);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (GetWindowThreadProcessId(window, nullptr) == search->owner && IsWindowVisible(window) &&
            std::wstring(name) == L"#32770") {
            search->found = window;
            return FALSE;
        }
        return TRUE;
    }

    void Run() {
        while (!stop_) {
            Search search{owner_, nullptr};
            EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
            const HWND button = search.found ? GetDlgItem(search.found, button_) : nullptr;
            if (button != nullptr) {
                PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
                ++answered_;
                // One answer per dialog: wait for it to go before looking again.
                while (!stop_ && IsWindow(search.found) && IsWindowVisible(search.found)) {
                    Sleep(20);
                }
            }
            Sleep(20);
        }
    }

    const DWORD owner_;
    const int button_;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

// The shell's confirmation needs a display; without one Wine answers it as cancelled and
// recycles nothing.
bool ShellCanAsk() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

#define SKIP_UNLESS_THE_SHELL_CAN_ASK()                                               \
    if (!ShellCanAsk()) {                                                             \
        GTEST_SKIP() << "the shell's confirmation needs a display; without one Wine " \
                        "answers it as cancelled and recycles nothing";               \
    }

bool Exists(const std::string& path) {
    return GetFileAttributesW(files_test::ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

#else

const testing_support::PrivateHome kHome("trash");

// Runs a program with its arguments, no shell in between; its exit code, -1 when it did not run.
int Execute(const std::vector<std::string>& command) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& part : command) {
            argv.push_back(const_cast<char*>(part.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// What the trash-cli client lists: one "date time original-path" line per trashed item.
std::string TrashList() {
    FILE* client = popen("trash-list", "r");
    if (client == nullptr) {
        return {};
    }
    std::string listing;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, client)) {
        listing.append(buffer, got);
    }
    pclose(client);
    return listing;
}

bool Listed(const std::string& listing, const std::string& originalPath) {
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.ends_with(" " + originalPath)) {
            return true;
        }
    }
    return false;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

#endif

TEST(TrashPath, SendsFilesAndFoldersToTheTrash) {
#ifdef _WIN32
    SKIP_UNLESS_THE_SHELL_CAN_ASK();
    const ConfirmationAnswer yes(GetCurrentThreadId(), IDYES);
#endif
    TempTree tree;
    const std::string file = tree.CreateFile("photo \xc3\xa9t\xc3\xa9.jpg", "image");
    tree.CreateFile("dossier/dedans.txt", "contenu");

    EXPECT_TRUE(platform::TrashPath(file));
    EXPECT_TRUE(platform::TrashPath(tree.Path("dossier/")));

    EXPECT_FALSE(tree.Exists("photo \xc3\xa9t\xc3\xa9.jpg"));
    EXPECT_FALSE(tree.Exists("dossier"));
#ifdef _WIN32
    EXPECT_EQ(yes.Answered(), 2) << "each item is its own request, confirmed on its own";
    // Where Wine keeps the recycle bin: the freedesktop trash of the user.
    if (const char* trash = std::getenv("KV_TEST_TRASH_FILES")) {
        EXPECT_TRUE(Exists(std::string(trash) + "photo \xc3\xa9t\xc3\xa9.jpg"));
        EXPECT_TRUE(Exists(std::string(trash) + "dossier\\dedans.txt"));
    }
#else
    const std::string listing = TrashList();
    EXPECT_TRUE(Listed(listing, file)) << listing;
    EXPECT_TRUE(Listed(listing, tree.Path("dossier"))) << listing;
#endif
}

TEST(TrashPath, RefusesWhatItCannotTrash) {
    TempTree tree;
    const std::string file = tree.CreateFile("reste.txt", "stays");
#ifdef _WIN32
    // The working folder is on another drive: no relative path leads to the file.
    const std::string relative = "reste.txt";
    EXPECT_FALSE(platform::TrashPath("\\\\?\\" + file)) << "a form the shell does not take";
#else
    const std::string relative =
        std::filesystem::relative(file, std::filesystem::current_path()).string();
#endif

    EXPECT_FALSE(platform::TrashPath(relative)) << relative;
    EXPECT_FALSE(platform::TrashPath(tree.Path("absent.txt")));
    EXPECT_FALSE(platform::TrashPath(""));
    EXPECT_EQ(tree.Read("reste.txt"), "stays");
}

// `folder` holds a.txt and, at sous/cle, a mounted volume with sur-le-volume.txt: neither the
// folder nor any folder on the way to the volume goes to the bin, whose emptying would erase
// the volume, and nothing of them is touched.
void ExpectKeptWithItsVolume(const std::string& folder, const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        EXPECT_EQ(platform::TrashPathError(folder + item), BY_SYSTEM(EXDEV, ERROR_NOT_SAME_DEVICE))
            << item;
    }
    EXPECT_TRUE(Exists(folder + "a.txt"));
    EXPECT_TRUE(Exists(folder + BY_SYSTEM("sous/cle/", "sous\\cle\\") + "sur-le-volume.txt"));
}

#ifdef _WIN32

// Wine's user cannot mount: the runner mounts the volume, as root (recycle_mount.sh). Wine
// shows a Unix mount point as a reparse point that is a volume root, as Windows shows a volume
// mounted on a folder.
TEST(TrashPath, KeepsAFolderThatHoldsAMountedVolume) {
    SKIP_UNLESS_THE_SHELL_CAN_ASK();
    std::string folder = KV_RECYCLE_MOUNT "/dossier/";
    for (char& c : folder) {
        c = c == '/' ? '\\' : c;
    }
    if (!Exists(folder + "sous\\cle\\sur-le-volume.txt")) {
        GTEST_SKIP() << "no volume mounted for this test (recycle_mount.sh needs root)";
    }
    const ConfirmationAnswer yes(GetCurrentThreadId(), IDYES);

    ExpectKeptWithItsVolume(folder, {"", "sous\\"});
    EXPECT_EQ(yes.Answered(), 0) << "the shell was never asked";
}

// The shell reports 0 for a request the user turned down: only the aborted flag tells. Linux
// asks nothing.
TEST(TrashPath, ADeclinedItemStaysAndIsReported) {
    SKIP_UNLESS_THE_SHELL_CAN_ASK();
    TempTree tree;
    const std::string file = tree.CreateFile("garde.txt", "stays");
    const ConfirmationAnswer no(GetCurrentThreadId(), IDNO);

    EXPECT_FALSE(platform::TrashPath(file));
    EXPECT_EQ(no.Answered(), 1);
    EXPECT_EQ(tree.Read("garde.txt"), "stays");
}

#else

// The volume of its own or a folder bound there from elsewhere alike; nor does the volume's
// own folder go.
TEST(TrashPath, KeepsAFolderThatHoldsAMountedVolume) {
    for (const bool bind : {false, true}) {
        SCOPED_TRACE(bind ? "bind mount" : "tmpfs");
        TempTree tree;
        tree.CreateFile("dossier/a.txt", "alpha");
        const std::string at = tree.CreateDir("dossier/sous/cle");
        tree.CreateFile("ailleurs/b.txt", "bound into the tree");
        const testing_support::MountedHere mounted(tree.Path("ailleurs"), at, bind);
        if (!mounted.Mounted()) {
            GTEST_SKIP() << "mounting is not allowed here (needs root)";
        }
        tree.CreateFile("dossier/sous/cle/sur-le-volume.txt", "on the volume");

        ExpectKeptWithItsVolume(tree.Path("dossier/"), {"", "sous/", "sous/cle/"});
        EXPECT_EQ(tree.Read("dossier/a.txt"), "alpha");
        EXPECT_EQ(tree.Read("dossier/sous/cle/sur-le-volume.txt"), "on the volume");
        EXPECT_FALSE(Listed(TrashList(), tree.Path("dossier")));
        // A folder beside it goes as before.
        tree.CreateFile("voisin/c.txt", "a neighbour");
        EXPECT_TRUE(platform::TrashPath(tree.Path("voisin/")));
    }
}

// The trash keeps both, told apart by where they were: the trash client lists them so; Windows'
// bin, as Wine keeps it, has no client here to ask.
TEST(TrashPath, KeepsBothItemsOfTheSameName) {
    TempTree tree;
    const std::string first = tree.CreateFile("un/photo.jpg", "first");
    const std::string second = tree.CreateFile("deux/photo.jpg", "second");

    ASSERT_TRUE(platform::TrashPath(first));
    ASSERT_TRUE(platform::TrashPath(second));

    const std::string listing = TrashList();
    EXPECT_TRUE(Listed(listing, first)) << listing;
    EXPECT_TRUE(Listed(listing, second)) << listing;
}

// A memory file system has no trash: the item must stay where it is, never be deleted. (GIO's
// answer; Wine's second drive is such a file system too, but what its shell does there is
// Wine's own.)
TEST(TrashPath, NeverDeletesWhereThereIsNoTrash) {
    TempTree memory("/dev/shm");
    if (!memory.Valid()) {
        GTEST_SKIP() << "no /dev/shm here";
    }
    const std::string file = memory.CreateFile("memo.txt", "");

    const int error = platform::TrashPathError(file);
    if (error == 0) {
        EXPECT_TRUE(Listed(TrashList(), file));
    } else {
        EXPECT_TRUE(Exists(file));
        // GIO's own reason comes through, not a guess of ours.
        EXPECT_EQ(error, ENOTSUP) << std::strerror(error);
    }
}

// Items of another volume go to that volume's own trash folder, .Trash-<uid> at its top: the
// freedesktop.org rule, which Windows' bins per drive do not follow.
TEST(TrashPath, UsesTheTrashOfAnotherVolume) {
    TempTree tree;
    const std::string image = tree.Path("volume.img");
    const std::string top = tree.CreateDir("volume");
    if (Execute({"mkfs.ext4", "-q", image, "4M"}) != 0 ||
        Execute({"mount", "-o", "loop", image, top}) != 0) {
        GTEST_SKIP() << "no loop mount here";
    }
    const std::string file = tree.CreateFile("volume/sur-le-volume.txt", "on the volume");

    EXPECT_TRUE(platform::TrashPath(file));
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Listed(TrashList(), file));
    const std::string own = top + ".Trash-" + std::to_string(getuid());
    EXPECT_TRUE(Exists(own + "/files/sur-le-volume.txt"));
    EXPECT_TRUE(Exists(own + "/info/sur-le-volume.txt.trashinfo"));
    Execute({"umount", top});
}

#endif

}  // namespace
