// Copies checked against what is on the disk: each source hashed while it is read, each copy
// flushed and read back past the system's cache, compared, and put in place only when it holds
// the source's bytes. Folders are copied with their whole tree, merging into a folder that is
// there; a same-named file is replaced, as the plain copy does, once its replacement is checked,
// unless the copy put it there itself: the twin by case of an earlier item, where the target's
// file system takes both names for one, fails instead of taking its place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/restore_files.h"

namespace backup {

// One item to copy: a file or a folder (its path without a trailing separator), and its copy's
// path (for a folder, the folder to be made or merged into).
struct CopyItem {
    std::string source;
    std::string target;
    bool operator==(const CopyItem&) const = default;
};

struct VerifyOptions {
    // Test seam: see platform::PlaceCopyRequest::beforeReadBack.
    platform::BeforeReadBack beforeReadBack;
    // What earlier runs of the same copy put in place (another try of its failures), noted here
    // as this run puts more; none when null.
    platform::PlacedItems* placed = nullptr;
};

// What became of one file (or folder) of the walk, handed back as soon as it is done.
struct VerifyItemReport {
    CopyItem item;
    bool folder = false;
    int error = 0;         // 0, or the system's error
    bool differs = false;  // the copy on the device is not what the source held: not put in place
};

struct VerifySummary {
    std::int64_t verified = 0;               // files copied and found identical on the disk
    std::int64_t links = 0;                  // links copied as links (no bytes to compare)
    std::vector<VerifyItemReport> failures;  // mismatches and other failures, in walk order
    int flushError = 0;
    // Only the failed files and folders, for another try.
    std::vector<CopyItem> Retry() const;
};

// Runs the copies on the calling thread (a walk's worker), calling `report` after each file and
// each folder made, in walk order.
VerifySummary RunVerifiedCopy(const std::vector<CopyItem>& items, const VerifyOptions& options,
                              const std::function<void(const VerifyItemReport&)>& report);

// "Copie vérifiée terminée" once everything is durable, otherwise "Copie vérifiée inachevée".
std::string VerifySummaryTitle(const VerifySummary& summary);
// "Copie vérifiée terminée : 12 fichiers copiés et vérifiés", then the copies that differ from
// their originals on the disk and every other failure, one a line, lines separated by "\r".
std::string VerifySummaryText(const VerifySummary& summary);

}  // namespace backup
