// A folder of 100,000 entries opens without freezing the window: the folder is read and
// sorted on a worker while the window keeps answering. The longest the window went without
// answering is noted (a property of the test's result), never asserted: the machine's load
// decides it.
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "win32/filelist_win32_fixture.h"

namespace {

using namespace filelist_win32_test;

constexpr int kEntries = 100'000;

// Asks the window for an answer again and again from another thread, as the system does to
// tell a hung window, and keeps the longest wait and how many answers came.
class AnswerWatch {
public:
    explicit AnswerWatch(HWND window) : window_(window), thread_([this] { Run(); }) {}
    ~AnswerWatch() {
        stop_ = true;
        // Its last question waits for this thread to take messages.
        win_toolkit::PumpUntil([this] { return finished_.load(); }, 70000);
        thread_.join();
    }
    // Counts from now on, from zero, or stops counting.
    void Count(bool on) {
        if (on) {
            answers_ = 0;
            longest_ = 0;
        }
        counting_ = on;
    }
    int Answers() const { return answers_; }
    ULONGLONG LongestWaitMs() const { return longest_; }

private:
    void Run() {
        while (!stop_) {
            const ULONGLONG asked = GetTickCount64();
            DWORD_PTR result = 0;
            const bool answered =
                SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result) != 0;
            if (counting_) {
                longest_ = std::max<ULONGLONG>(longest_, GetTickCount64() - asked);
                answers_ += answered ? 1 : 0;
            }
            Sleep(5);
        }
        finished_ = true;
    }

    HWND window_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> counting_{false};
    std::atomic<int> answers_{0};
    std::atomic<ULONGLONG> longest_{0};
    std::thread thread_;
};

// The folder the test's setup made beside the test program: Wine would take far too long to
// make so many files in one folder itself.
std::string BigFolderPath() {
    wchar_t program[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder = program;
    folder.resize(folder.rfind(L'\\') + 1);
    return platform::wtf8::FromWide(folder + L"filelist-big-folder\\");
}

using BigFolder = FileListFixture;

// Runs `step` while the window is asked again and again, and notes how long it took and the
// longest the window went without answering; returns how many answers came meanwhile.
int Noted(AnswerWatch& watch, const std::string& what, const std::function<void()>& step) {
    watch.Count(true);
    const ULONGLONG start = GetTickCount64();
    step();
    const ULONGLONG took = GetTickCount64() - start;
    watch.Count(false);
    testing::Test::RecordProperty(what + "_ms", static_cast<int>(took));
    testing::Test::RecordProperty(what + "_longest_unanswered_ms",
                                  static_cast<int>(watch.LongestWaitMs()));
    std::printf(
        "%s: %d entries in %llu ms; the window answered %d times, the longest wait %llu ms\n",
        what.c_str(), kEntries, took, watch.Answers(), watch.LongestWaitMs());
    return watch.Answers();
}

TEST_F(BigFolder, OpensAndSortsWhileTheWindowKeepsAnswering) {
    const std::string big = BigFolderPath();
    ASSERT_EQ(GetFileAttributesW(platform::wtf8::ToWide(big).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY))
        << big << " is made by the test's setup";
    Create(tree_.Root());
    AnswerWatch watch(platform::win32::WindowHandle(kWindow));
    // Wine reads the whole folder in its first answer: longer than a list waits for a folder
    // that does not answer, so its rows may come after the call, with a change report.
    EXPECT_GT(Noted(watch, "open",
                    [&] {
                        platform::SetFileListFolder(kList, big);
                        if (Shown() != kEntries + 1) {
                            EXPECT_TRUE(WaitForReport(platform::ControlEventType::Change, 60000));
                        }
                    }),
              0)
        << "the window answered while the folder was read";
    EXPECT_EQ(Shown(), kEntries + 1);
    EXPECT_EQ(Cell(1, platform::kColumnName), "fichier 0.txt");
    EXPECT_EQ(Cell(2, platform::kColumnName), "fichier 1.txt");
    // The name column again: the reverse order.
    EXPECT_GT(
        Noted(watch, "sort", [] { platform::SortFileListByColumn(kList, platform::kColumnName); }),
        0)
        << "the window answered while the rows were sorted";
    EXPECT_EQ(Cell(1, platform::kColumnName), "fichier 99999.txt");
    EXPECT_EQ(Cell(kEntries, platform::kColumnName), "fichier 0.txt");

    // Select-all and deselect-all as the program makes them, one row after the other on the
    // user-interface thread: only their time is noted.
    const int rows = platform::FileListRowCount(kList);
    Noted(watch, "select_all", [&] {
        for (int row = 0; row < rows; ++row) {
            platform::SetFileListRowSelected(kList, row, true);
        }
        platform::ProcessPendingToolkitEvents();
    });
    EXPECT_EQ(static_cast<int>(ListView_GetSelectedCount(List())), rows);
    Noted(watch, "deselect_all", [&] {
        for (int row = 0; row < rows; ++row) {
            if ((platform::FileListRowState(kList, row) & platform::kItemSelected) != 0) {
                platform::SetFileListRowSelected(kList, row, false);
            }
        }
        platform::ProcessPendingToolkitEvents();
    });
    EXPECT_EQ(ListView_GetSelectedCount(List()), 0u);
}

}  // namespace
