// The restore and the verified copies on Windows' file services: a name that differs only by
// case pairs and is replaced, the replaced live file goes to the recycle bin without a question
// and never deleted instead (or is set aside where the volume has no bin, or where the shell
// cannot promise to recycle it, as under Wine), a file held open by another program is left as
// it is, without a question, and a verified copy is read back unbuffered. No live file is lost.
#include <gtest/gtest.h>
#include <wrl/client.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backup/restore_plan.h"
#include "backup/restore_run.h"
#include "backup/restore_texts.h"
#include "backup/verify_copy.h"
#include "platform/content_hash.h"
#include "platform/files/content_hasher.h"
#include "platform/files/win32/com_apartment_win32.h"
#include "platform/files/win32/guarded_recycle_win32.h"
#include "platform/restore_files.h"
#include "win32/support/win_tree.h"

namespace {

using backup::RestoreRule;
using win_test::WinTree;

constexpr backup::LocalMoment kWhen{2024, 5, 3, 14, 7};

// Sets the file's last write to `hours` from a fixed moment.
void SetHours(const std::string& path, int hours) {
    const HANDLE file = CreateFileW(win_test::ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ULARGE_INTEGER value;
    value.QuadPart = 133'000'000'000'000'000ULL + ULONGLONG(hours) * 36'000'000'000ULL;
    FILETIME time{value.LowPart, value.HighPart};
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

std::string MakeAt(WinTree& tree, const std::string& relative, const std::string& content,
                   int hours) {
    const std::string path = tree.MakeFile(relative, content);
    SetHours(path, hours);
    return path;
}

// Where the bin keeps what it took (the runner names the folder), "" when unknown.
std::string BinFolder() {
    const char* bin = std::getenv("KV_TEST_TRASH_FILES");
    return bin != nullptr ? bin : "";
}

// True when the bin holds a file of exactly these bytes.
bool InBin(const std::string& content) {
    const std::string bin = BinFolder();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(win_test::ToWide(bin + "*").c_str(), &found);
    if (bin.empty() || search == INVALID_HANDLE_VALUE) {
        return false;
    }
    const platform::ContentHash wanted = platform::HashBytes(content.data(), content.size());
    bool seen = false;
    do {
        const auto hash = platform::HashFileContent(bin + win_test::ToUtf8(found.cFileName));
        seen = hash && *hash == wanted;
    } while (!seen && FindNextFileW(search, &found));
    FindClose(search);
    return seen;
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A visible window of this process (a question of the shell's), or null.
HWND WindowShown() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != GetCurrentProcessId() || !IsWindowVisible(window)) {
                return TRUE;
            }
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The window's title and the texts of its controls, one per line.
std::string TextsOf(HWND window) {
    std::string texts;
    const auto add = [](HWND control, LPARAM data) -> BOOL {
        wchar_t text[512] = {};
        GetWindowTextW(control, text, 512);
        if (text[0] != L'\0') {
            *reinterpret_cast<std::string*>(data) += win_test::ToUtf8(text) + "\n";
        }
        return TRUE;
    };
    add(window, reinterpret_cast<LPARAM>(&texts));
    EnumChildWindows(window, add, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Runs the restore on a thread of its own, as the program's walk does, and closes whatever
// window it shows meanwhile (a closed question deletes nothing), saying what it asked in
// `asked`. The shell's question on a worker has no owner: it would wait there, unseen.
backup::RestoreSummary RestoreWatchingForQuestions(const backup::RestorePlan& plan,
                                                   const backup::RestoreOptions& options,
                                                   std::string& asked) {
    backup::RestoreSummary summary;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread restore([&] {
        backup::RestoreSummary result = backup::RunRestore(plan, options, nullptr);
        const std::lock_guard hold(mutex);
        summary = std::move(result);
        done = true;
        ended.notify_all();
    });
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
        if (const HWND question = WindowShown()) {
            asked += TextsOf(question);
            PostMessageW(question, WM_CLOSE, 0, 0);
        }
    }
    lock.unlock();
    restore.join();
    return summary;
}

backup::RestoreOptions Replacing(RestoreRule rule) {
    backup::RestoreOptions options;
    options.rule = rule;
    options.when = kWhen;
    return options;
}

TEST(RestoreWin32, PairsANameThatDiffersOnlyByCaseAndReplacesIt) {
    WinTree tree;
    const std::string backupFolder = tree.MakeDir("sauvegarde");
    const std::string live = tree.MakeDir("ici");
    MakeAt(tree, "sauvegarde/Photo.JPG", "sauvegarde de la photo", 10);
    MakeAt(tree, "ici/photo.jpg", "ici, la photo plus ancienne", 0);

    const backup::RestorePlan plan = backup::PlanRestore(backupFolder, {"Photo.JPG"}, live);
    ASSERT_EQ(plan.entries.size(), 1u);
    EXPECT_EQ(plan.entries[0].state, backup::LiveState::Older);
    EXPECT_EQ(plan.entries[0].live.name, "photo.jpg");
    EXPECT_EQ(backup::PreviewText(plan.counts),
              "0 nouveau, 0 identique (ignoré), 1 plus ancien ici, 0 plus récent ici ⚠");

    std::string asked;
    const backup::RestoreSummary summary =
        RestoreWatchingForQuestions(plan, Replacing(RestoreRule::ReplaceOlder), asked);
    EXPECT_EQ(asked, "");
    ASSERT_TRUE(summary.failures.empty()) << backup::SummaryText(summary);
    EXPECT_EQ(summary.restored, 1);
    EXPECT_EQ(tree.Read("ici/Photo.JPG"), "sauvegarde de la photo");
    // One file of that name, under the backup's spelling.
    platform::EntryFacts facts;
    ASSERT_EQ(platform::ItemFacts(tree.Path("ici/photo.jpg"), facts), 0);
    EXPECT_EQ(facts.name, "Photo.JPG");
    // On Windows the live one is in the bin. Wine's shell has no file operation that says
    // before a delete whether it will recycle (it creates one that answers "not implemented" to
    // everything), and its older call can delete for good: the live one is set aside instead,
    // and the bin is never asked.
    if (UnderWine()) {
        EXPECT_EQ(summary.recycled, 0);
        EXPECT_EQ(summary.setAside, 1);
        EXPECT_EQ(tree.Read("ici/photo (avant restauration 2024-05-03 14h07).jpg"),
                  "ici, la photo plus ancienne");
        EXPECT_FALSE(InBin("ici, la photo plus ancienne"));
    } else {
        EXPECT_EQ(summary.recycled, 1);
        EXPECT_FALSE(tree.Exists("ici/photo (avant restauration 2024-05-03 14h07).jpg"));
    }
}

// A live file another program holds open while the restore replaces it.
struct HeldOpen {
    const char* holder;
    DWORD sharing;  // what the holder lets others do
    bool movable;
};

class RestoreWin32HeldOpen : public testing::TestWithParam<HeldOpen> {};

TEST_P(RestoreWin32HeldOpen, FailsAsInUseOrGoesOutOfTheWayWithoutAQuestion) {
    const HeldOpen held = GetParam();
    WinTree tree;
    const std::string backupFolder = tree.MakeDir("sauvegarde");
    const std::string live = tree.MakeDir("ici");
    MakeAt(tree, "sauvegarde/ouvert.docx", "sauvegarde", 10);
    const std::string path = MakeAt(tree, "ici/ouvert.docx", "ici, ouvert ailleurs", 0);
    const HANDLE holder = CreateFileW(win_test::ToWide(path).c_str(), GENERIC_READ, held.sharing,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    std::string asked;
    const backup::RestoreSummary summary =
        RestoreWatchingForQuestions(backup::PlanRestore(backupFolder, {"ouvert.docx"}, live),
                                    Replacing(RestoreRule::ReplaceAll), asked);
    CloseHandle(holder);

    EXPECT_EQ(asked, "") << held.holder;
    const std::string aside = "ici/ouvert (avant restauration 2024-05-03 14h07).docx";
    if (!held.movable) {
        // Nothing touched: the file as it was, nothing beside it or in the bin.
        ASSERT_EQ(summary.failures.size(), 1u) << held.holder;
        EXPECT_EQ(platform::CauseOf(summary.failures[0].error), platform::FailureCause::InUse);
        EXPECT_EQ(summary.restored, 0);
        EXPECT_EQ(tree.Read("ici/ouvert.docx"), "ici, ouvert ailleurs");
        EXPECT_FALSE(tree.Exists(aside));
        EXPECT_FALSE(InBin("ici, ouvert ailleurs"));
        return;
    }
    ASSERT_TRUE(summary.failures.empty()) << held.holder << ": " << backup::SummaryText(summary);
    EXPECT_EQ(summary.restored, 1);
    EXPECT_EQ(tree.Read("ici/ouvert.docx"), "sauvegarde");
    if (UnderWine()) {
        EXPECT_EQ(tree.Read(aside), "ici, ouvert ailleurs");
    } else {
        EXPECT_EQ(summary.recycled, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, RestoreWin32HeldOpen,
    testing::Values(
        // A word processor: others may read the document, nobody may rename or delete it.
        HeldOpen{"un traitement de texte", FILE_SHARE_READ, false},
        // A viewer that lets the file be replaced under it.
        HeldOpen{"une visionneuse", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true}));

// The sink's rule, which the shell calls before and after each delete: it lets the shell go on
// only with an item it announces to recycle, and counts an item as recycled only once the shell
// names its place in the bin. Driven here directly, since Wine's shell never calls it.
using Sink = Microsoft::WRL::ComPtr<platform::win32::RecycleOnlySink>;

Sink NewSink() {
    Sink sink;
    sink.Attach(new platform::win32::RecycleOnlySink);
    return sink;
}

struct Announced {
    DWORD flags;
    bool letGo;
};

class RecycleOnlySinkWin32 : public testing::TestWithParam<Announced> {};

TEST_P(RecycleOnlySinkWin32, LetsTheShellGoOnOnlyWithARecycle) {
    const Announced announced = GetParam();
    const Sink sink = NewSink();
    const HRESULT answer = sink->PreDeleteItem(announced.flags, nullptr);
    EXPECT_EQ(SUCCEEDED(answer), announced.letGo) << std::hex << announced.flags;
    EXPECT_EQ(sink->Refused(), !announced.letGo);
    EXPECT_FALSE(sink->Recycled());
}

INSTANTIATE_TEST_SUITE_P(
    Flags, RecycleOnlySinkWin32,
    testing::Values(Announced{TSF_DELETE_RECYCLE_IF_POSSIBLE, true},
                    Announced{TSF_DELETE_RECYCLE_IF_POSSIBLE | TSF_USE_FULL_ACCESS, true},
                    Announced{TSF_DELETE_RECYCLE_IF_POSSIBLE | TSF_SUSPEND_SHELLEVENTS, true},
                    // Deletes for good: the bin is too small, full or turned off.
                    Announced{TSF_NORMAL, false}, Announced{TSF_USE_FULL_ACCESS, false},
                    Announced{TSF_USE_FULL_ACCESS | TSF_SUSPEND_SHELLEVENTS, false},
                    Announced{TSF_OVERWRITE_EXIST | TSF_MOVE_AS_COPY_DELETE, false}));

TEST(RecycleOnlySinkWin32, CountsAnItemRecycledOnlyWhenTheBinHoldsIt) {
    const platform::win32::ComApartment com;
    WinTree tree;
    const std::wstring path = win_test::ToWide(tree.MakeFile("dans la corbeille.txt"));
    // Any item stands for the shell's; only whether it is there counts.
    Microsoft::WRL::ComPtr<IShellItem> item;
    ASSERT_TRUE(SUCCEEDED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(&item))));
    struct After {
        HRESULT result;
        IShellItem* inBin;
        bool recycled;
    };
    const After cases[] = {
        {S_OK, item.Get(), true},
        // Deleted for good after all: no place in the bin.
        {S_OK, nullptr, false},
        {HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), nullptr, false},
        {E_FAIL, item.Get(), false},
    };
    for (const After& after : cases) {
        const Sink sink = NewSink();
        ASSERT_EQ(sink->PreDeleteItem(TSF_DELETE_RECYCLE_IF_POSSIBLE, nullptr), S_OK);
        EXPECT_EQ(sink->PostDeleteItem(TSF_DELETE_RECYCLE_IF_POSSIBLE, nullptr, after.result,
                                       after.inBin),
                  S_OK);
        EXPECT_EQ(sink->Recycled(), after.recycled)
            << std::hex << after.result << " " << (after.inBin != nullptr);
    }
    // The shell reaches the sink through its interface.
    const Sink sink = NewSink();
    Microsoft::WRL::ComPtr<IFileOperationProgressSink> reached;
    ASSERT_EQ(sink->QueryInterface(IID_PPV_ARGS(&reached)), S_OK);
    EXPECT_EQ(reached.Get(), static_cast<IFileOperationProgressSink*>(sink.Get()));
    Microsoft::WRL::ComPtr<IShellItem> other;
    EXPECT_EQ(sink->QueryInterface(IID_PPV_ARGS(&other)), E_NOINTERFACE);
}

TEST(RestoreWin32, KeepsBothWithTheRestoredName) {
    WinTree tree;
    const std::string backupFolder = tree.MakeDir("sauvegarde");
    const std::string live = tree.MakeDir("ici");
    MakeAt(tree, "sauvegarde/budget.xlsx", "sauvegarde", 0);
    MakeAt(tree, "ici/budget.xlsx", "ici, plus récent", 10);

    backup::RestoreOptions options;
    options.rule = RestoreRule::KeepBoth;
    options.when = kWhen;
    const backup::RestoreSummary summary = backup::RunRestore(
        backup::PlanRestore(backupFolder, {"budget.xlsx"}, live), options, nullptr);

    EXPECT_EQ(summary.keptBoth, 1);
    EXPECT_EQ(tree.Read("ici/budget.xlsx"), "ici, plus récent");
    EXPECT_EQ(tree.Read("ici/budget (restauré 2024-05-03).xlsx"), "sauvegarde");
}

TEST(VerifiedCopyWin32, CopiesAFolderAndReadsEachFileBackUnbuffered) {
    WinTree tree;
    std::string big(700'001, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7919 % 251);
    }
    tree.MakeFile("source/gros.bin", big);
    tree.MakeFile("source/sous/petit.txt", "petit");
    tree.MakeFile("cible/gros.bin", "ancien, remplacé");
    int readBacks = 0;
    backup::VerifyOptions options;
    options.beforeReadBack = [&](const std::string&, std::int64_t, std::int64_t) { ++readBacks; };

    const backup::VerifySummary summary =
        backup::RunVerifiedCopy({{tree.Path("source"), tree.Path("cible")}}, options, nullptr);

    EXPECT_TRUE(summary.failures.empty()) << backup::VerifySummaryText(summary);
    EXPECT_EQ(summary.verified, 2);
    EXPECT_EQ(readBacks, 2);
    EXPECT_EQ(tree.Read("cible/gros.bin"), big);
    EXPECT_EQ(tree.Read("cible/sous/petit.txt"), "petit");
    EXPECT_EQ(backup::VerifySummaryText(summary),
              "Copie vérifiée terminée : 2 fichiers copiés et vérifiés");
}

}  // namespace
