/*
 * Copies files and folders to their targets, has each file's copy read back, and words the outcome
 * in French. VerifiedCopier walks the items, making folders itself as it meets them and handing
 * each file to OrderedWork as two steps: the copy, done on a helper, and the report, done in walk
 * order. The report steps fill the summary and the list of volumes written to, so the flush comes
 * only after they are finished.
 */
#include "backup/verify_copy.h"

#include <memory>

#include "backup/ordered_work.h"
#include "backup/restore_texts.h"
#include "platform/files.h"
#include "platform/restore_files.h"

namespace backup {
namespace {

using platform::EntryKind;

// Files copied and not yet reported, at most: big files take memory only for their buffers.
constexpr std::size_t kWindow = 64;

// Good for one run, as Run moves the summary out. It keeps references to the options and the
// callback, which must outlive it.
class VerifiedCopier {
public:
    VerifiedCopier(const VerifyOptions& options,
                   const std::function<void(const VerifyItemReport&)>& report)
        : options_(options),
          report_(report),
          separator_(platform::PathSeparator()),
          placed_(options.placed != nullptr ? *options.placed : ownPlaced_) {}

    VerifySummary Run(const std::vector<CopyItem>& items) {
        OrderedWork work(OrderedWork::DefaultHelpers(), kWindow);
        work_ = &work;
        for (const CopyItem& item : items) {
            platform::EntryFacts facts;
            // An item whose facts cannot be read becomes a failure, and the walk goes on with the
            // next.
            if (const int error = platform::ItemFacts(item.source, facts)) {
                ReportHere({item, false, error, false});
            } else if (facts.kind == EntryKind::Folder) {
                CopyFolder(item);
            } else {
                CopyFile(item, facts.kind == EntryKind::Link);
            }
        }
        // Pending report steps still add to `targets_` and `summary_`, so they must be done before
        // either is read.
        work.Finish();
        work_ = nullptr;
        if (!targets_.empty()) {
            for (const std::string& folder : targets_) {
                // A failed flush does not stop the others; the last error is the one kept.
                if (const int error = platform::FlushVolume(folder); error != 0) {
                    summary_.flushError = error;
                }
            }
        }
        return std::move(summary_);
    }

private:
    // Keeps failures only; successes are counted by the step that calls this. The callback may be
    // empty.
    void Report(const VerifyItemReport& item) {
        if (item.error != 0) {
            summary_.failures.push_back(item);
        }
        if (report_) {
            report_(item);
        }
    }

    void Remember(const std::string& target) {
        // The separator stays at the end so that a file at the top still leaves a folder: with
        // "/", "/a/b.txt" gives "/a/" and "/b.txt" gives "/".
        const std::string folder = target.substr(0, target.find_last_of(separator_) + 1);
        for (const std::string& known : targets_) {
            // Comparing names first spares the file system question for files of the same folder.
            if (known == folder || platform::SameFileSystem(known, folder)) {
                return;
            }
        }
        targets_.push_back(folder);
    }

    // Copied on a helper, reported here in walk order. Only what stood there before the copy
    // is replaced: twins copied side by side both find the name free, and the later rename
    // fails.
    void CopyFile(const CopyItem& item, bool link) {
        // Written by the copy step and read by the report step, both of which run after this
        // method may have returned, so they share its ownership.
        auto placed = std::make_shared<platform::PlaceCopyResult>();
        platform::EntryFacts there;
        // Decided during the walk, before the copy is queued. With two items for one existing
        // target, the first replaces it and the second does not. `placed_` alone would not do: it
        // learns of a copy only at its report, which may come after the twin is met.
        const bool replace = platform::ItemFacts(item.target, there) == 0 &&
                             !placed_.Holds(item.target) && !replacing_.Holds(item.target);
        if (replace) {
            // A twin of this item met later finds the same item there: it must not replace
            // this one's copy once that has taken its place.
            replacing_.Note(item.target);
        }
        // The item is captured by value: for a folder's entry it is a local of CopyFolder's loop,
        // gone before the step may run.
        work_->Add(
            [this, item, link, placed, replace] {
                platform::PlaceCopyRequest request;
                request.source = item.source;
                request.target = item.target;
                request.replace = replace;
                // A link is not read back, which is why it is counted under `links` and not
                // `verified`.
                request.verify = !link;
                request.beforeReadBack = options_.beforeReadBack;
                *placed = platform::PlaceCopy(request);
            },
            [this, item, link, placed] {
                // Only a copy that succeeded marks its target as placed and its volume as one to
                // flush.
                if (placed->error == 0) {
                    placed_.Note(item.target);
                    Remember(item.target);
                    ++(link ? summary_.links : summary_.verified);
                }
                Report({item, false, placed->error, placed->differs});
            });
    }

    // A folder's own report, in its place among its files'.
    void ReportHere(const VerifyItemReport& item) {
        // The empty copy step gives this report a turn in the queue, behind the files met before
        // it.
        work_->Add([] {}, [this, item] { Report(item); }, true);
    }

    void CopyFolder(const CopyItem& item) {
        std::vector<platform::EntryFacts> entries;
        // Listed before the target is made, so an unreadable folder leaves no empty one behind. A
        // folder that fails here or below is one failure, and nothing in it is tried.
        if (const int error = platform::ListFolderFacts(item.source, entries)) {
            ReportHere({item, true, error, false});
            return;
        }
        platform::EntryFacts there;
        // A folder already there is kept and filled. It is made on the walk itself, so it exists
        // before any copy into it is queued.
        if (platform::ItemFacts(item.target, there) != 0 || there.kind != EntryKind::Folder) {
            if (const int error = platform::CreateFolderError(item.target)) {
                ReportHere({item, true, error, false});
                return;
            }
        }
        for (const platform::EntryFacts& entry : entries) {
            const CopyItem child{item.source + separator_ + entry.name,
                                 item.target + separator_ + entry.name};
            if (entry.kind == EntryKind::Folder) {
                CopyFolder(child);
            } else if (entry.kind != EntryKind::Other) {
                // Entries of kind Other are passed over without a report.
                CopyFile(child, entry.kind == EntryKind::Link);
            }
        }
    }

    const VerifyOptions& options_;
    const std::function<void(const VerifyItemReport&)>& report_;
    const std::string separator_;
    OrderedWork* work_ = nullptr;
    VerifySummary summary_;
    std::vector<std::string> targets_;  // one folder per volume written to, to be flushed
    platform::PlacedItems ownPlaced_;
    // The caller's list when it gives one, so that what it already holds is not replaced here
    // either; otherwise the one above.
    platform::PlacedItems& placed_;
    platform::PlacedItems replacing_;  // what stood there before and is being replaced
};

std::string Reason(const VerifyItemReport& failure) {
    if (failure.differs) {
        return "la copie relue sur le disque diffère de l'original";
    }
    RestoreFailure restore;
    // Only the error is set, so FailureReason goes straight to the error's cause.
    restore.error = failure.error;
    const std::string reason = FailureReason(restore);
    // Matches the general sentence of FailureReason letter for letter; if they drift apart, a
    // failed copy would be said not to have been "restauré".
    return reason == "n'a pu être restauré" ? "n'a pu être copié" : reason;
}

}  // namespace

std::vector<CopyItem> VerifySummary::Retry() const {
    std::vector<CopyItem> items;
    for (const VerifyItemReport& failure : failures) {
        // A file that failed inside a folder is listed by its own paths, so a retry does not copy
        // the whole folder again.
        items.push_back(failure.item);
    }
    return items;
}

VerifySummary RunVerifiedCopy(const std::vector<CopyItem>& items, const VerifyOptions& options,
                              const std::function<void(const VerifyItemReport&)>& report) {
    return VerifiedCopier(options, report).Run(items);
}

std::string VerifySummaryTitle(const VerifySummary& summary) {
    return summary.flushError == 0 ? "Copie vérifiée terminée" : "Copie vérifiée inachevée";
}

std::string VerifySummaryText(const VerifySummary& summary) {
    std::string text =
        VerifySummaryTitle(summary) + " : " +
        Counted(summary.verified, "fichier copié et vérifié", "fichiers copiés et vérifiés");
    if (summary.links > 0) {
        text += ", " + Counted(summary.links, "lien copié", "liens copiés");
    }
    std::int64_t differ = 0;
    for (const VerifyItemReport& failure : summary.failures) {
        // Adds 1 for each failure whose flag is set.
        differ += failure.differs;
    }
    if (differ > 0) {
        text += "\r" + Counted(differ, "copie diffère de l'original sur le disque",
                               "copies diffèrent de l'original sur le disque");
    }
    if (summary.flushError != 0) {
        text += "\rL'écriture sur le disque n'a pu être achevée";
    }
    // Differing copies are counted again here: one of them and two other failures give "1 copie
    // diffère" above and "3 échecs :" here.
    if (!summary.failures.empty()) {
        text +=
            "\r" + Counted(static_cast<long long>(summary.failures.size()), "échec :", "échecs :");
        for (const VerifyItemReport& failure : summary.failures) {
            text += "\r" + failure.item.source + " : " + Reason(failure);
        }
    }
    return text;
}

}  // namespace backup
