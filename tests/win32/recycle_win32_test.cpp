// The recycle bin through the shell's own file operation, with the shell's own confirmation
// (the program does not suppress it), answered here as a person would: the confirmation is a
// dialog of this process, so a helper thread finds it and presses Yes or No.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/files.h"
#include "win32/support/win_tree.h"

namespace {

using win_test::WinTree;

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

class RecycleTest : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "the shell's confirmation needs a display; without one Wine answers "
                            "it as cancelled and recycles nothing";
        }
    }
    WinTree tree_;
};

TEST_F(RecycleTest, ConfirmedItemsGoToTheRecycleBin) {
    const std::string file = tree_.MakeFile("photo \xc3\xa9t\xc3\xa9.jpg", "image");
    tree_.MakeFile("dossier/dedans.txt", "contenu");
    const ConfirmationAnswer yes(GetCurrentThreadId(), IDYES);

    EXPECT_TRUE(platform::TrashPath(file));
    EXPECT_TRUE(platform::TrashPath(tree_.Path("dossier\\")));

    EXPECT_FALSE(tree_.Exists("photo \xc3\xa9t\xc3\xa9.jpg"));
    EXPECT_FALSE(tree_.Exists("dossier"));
    EXPECT_EQ(yes.Answered(), 2) << "each item is its own request, confirmed on its own";
    if (const char* trash = std::getenv("KV_TEST_TRASH_FILES")) {
        // Where Wine keeps the recycle bin: the freedesktop trash of the user.
        const std::wstring bin = win_test::ToWide(trash);
        EXPECT_NE(GetFileAttributesW((bin + L"photo \u00e9t\u00e9.jpg").c_str()),
                  INVALID_FILE_ATTRIBUTES);
        EXPECT_NE(GetFileAttributesW((bin + L"dossier\\dedans.txt").c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
}

// The shell reports 0 for a request the user turned down: only the aborted flag tells.
TEST_F(RecycleTest, DeclinedItemStaysAndIsReported) {
    const std::string file = tree_.MakeFile("garde.txt", "stays");
    const ConfirmationAnswer no(GetCurrentThreadId(), IDNO);

    EXPECT_FALSE(platform::TrashPath(file));
    EXPECT_EQ(no.Answered(), 1);
    EXPECT_EQ(tree_.Read("garde.txt"), "stays");
}

// A folder with a volume mounted inside never goes to the recycle bin, whose emptying would
// erase the volume. Wine shows a Unix mount point as a reparse point that is a volume root, as
// Windows shows a volume mounted on a folder; the runner mounts one (recycle_mount.sh).
TEST_F(RecycleTest, KeepsAFolderThatHoldsAMountedVolume) {
    std::string folder = KV_RECYCLE_MOUNT "/dossier/";
    for (char& c : folder) {
        c = c == '/' ? '\\' : c;
    }
    const std::wstring onVolume = win_test::ToWide(folder + "sous\\cle\\sur-le-volume.txt");
    if (GetFileAttributesW(onVolume.c_str()) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "no volume mounted for this test (recycle_mount.sh needs root)";
    }
    const ConfirmationAnswer yes(GetCurrentThreadId(), IDYES);

    EXPECT_EQ(platform::TrashPathError(folder), ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(platform::TrashPathError(folder + "sous\\"), ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(yes.Answered(), 0) << "the shell was never asked";
    EXPECT_NE(GetFileAttributesW(onVolume.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(win_test::ToWide(folder + "a.txt").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

TEST(Recycle, RefusesWhatItCannotRecycle) {
    WinTree tree;
    const std::string file = tree.MakeFile("reste.txt", "stays");
    EXPECT_FALSE(platform::TrashPath("reste.txt")) << "relative";
    EXPECT_FALSE(platform::TrashPath(tree.Path("absent.txt")));
    EXPECT_FALSE(platform::TrashPath(""));
    EXPECT_FALSE(platform::TrashPath("\\\\?\\" + file)) << "a form the shell does not take";
    EXPECT_EQ(tree.Read("reste.txt"), "stays");
}

}  // namespace
