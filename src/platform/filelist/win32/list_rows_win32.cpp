#include "platform/filelist/win32/list_rows_win32.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/filelist.h"
#include "platform/filelist/win32/drive_roots_win32.h"
#include "platform/filelist/win32/folder_items_win32.h"
#include "platform/filelist/win32/row_order_win32.h"
#include "platform/filelist/win32/shell_types_win32.h"
#include "platform/files/wtf8.h"
#include "platform/toolkit.h"

namespace platform::filelist::win32 {
namespace {

// The kinds of the drives, as their questions answer them.
struct DriveAnswers {
    explicit DriveAnswers(std::size_t count) : kinds(count) {}

    std::mutex mutex;
    std::condition_variable answered;
    std::vector<std::optional<std::uint32_t>> kinds;  // guarded by mutex
    std::size_t left = kinds.size();                  // guarded by mutex
};

std::vector<Row> DriveRows(ReadProgress* progress) {
    return DriveRowsOf(
        platform::DriveRoots(),
        [](const std::string& root) {
            // The drive's kind and label: a question to the drive itself, made in COM.
            const ComApartment com;
            return ShellTypes::Shared().ForDrive(wtf8::ToWide(root));
        },
        progress);
}

std::vector<Row> FolderRows(const std::string& folder, const std::string& pattern,
                            ReadProgress* progress) {
    std::vector<Row> rows = UnreadRows(folder);
    KeepDriveErrorsQuiet();
    std::vector<FolderItem> items;
    if (!ReadFolderItems(folder, pattern, items,
                         progress != nullptr ? &progress->steps : nullptr)) {
        return rows;
    }
    ShellTypes& types = ShellTypes::Shared();
    rows.reserve(items.size() + 1);
    for (FolderItem& item : items) {
        Row row;
        row.kind = item.folder ? RowKind::Folder : RowKind::File;
        row.type = item.folder ? ShellTypes::kFolder : types.ForFileName(item.name);
        row.name = std::move(item.name);
        row.size = item.size;
        row.modified = item.modified;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::vector<Row> ReadListRows(const std::string& folder, const std::string& pattern,
                              SortOrder order, ReadProgress* progress) {
    std::vector<Row> rows =
        folder.empty() ? DriveRows(progress) : FolderRows(folder, pattern, progress);
    if (progress != nullptr) {
        progress->fileSystemDone.store(true);
    }
    return Reordered(rows, SortedIndices(rows, order));
}

std::vector<Row> DriveRowsOf(const std::vector<std::string>& roots,
                             std::function<std::uint32_t(const std::string&)> kindOf,
                             ReadProgress* progress) {
    auto answers = std::make_shared<DriveAnswers>(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        RunDetached([answers, i, root = roots[i], kindOf] {
            const std::uint32_t kind = kindOf(root);
            const std::lock_guard lock(answers->mutex);
            answers->kinds[i] = kind;
            --answers->left;
            answers->answered.notify_all();
        });
    }
    std::vector<std::optional<std::uint32_t>> kinds;
    {
        std::unique_lock lock(answers->mutex);
        const auto until = std::chrono::steady_clock::now() + kAnswerAtOnce;
        while (answers->left > 0 &&
               answers->answered.wait_until(lock, until) == std::cv_status::no_timeout) {
            if (progress != nullptr) {
                progress->steps.fetch_add(1);
            }
        }
        kinds = answers->kinds;
    }
    std::vector<Row> rows;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Row row;
        row.name = roots[i];
        row.kind = RowKind::Drive;
        row.type =
            kinds[i] ? *kinds[i] : ShellTypes::Shared().ForUnansweredDrive(wtf8::ToWide(roots[i]));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Row> UnreadRows(const std::string& folder) {
    if (folder.empty()) {
        return {};
    }
    std::vector<Row> rows(1);
    rows[0].name = "..";
    rows[0].kind = RowKind::Parent;
    rows[0].type = ShellTypes::kParent;
    return rows;
}

}  // namespace platform::filelist::win32
