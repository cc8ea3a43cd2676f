// Every version of one file across the sets of a backup folder (its child folders, such as
// "Sauvegarde du 2024-06-14"): the copies at the same path in each set, and the copies beside
// them whose names differ only by a date stamp (date_stamps.h), in order of their dates, with
// the copies that follow each other unchanged shown as one row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backup/name_pairing.h"
#include "backup/progress.h"
#include "platform/content_hash.h"

namespace backup {

struct VersionQuery {
    std::string backupFolder;  // the sets are its child folders
    std::string set;           // the set that holds the file; "" for a live file
    std::string relative;      // the file's path below its set, names joined by the separator
    std::string current;       // the file the copies are compared with ("identique à l'actuel")
    TimeRule time;
    // Copies of equal size told apart by their bytes' hash rather than their times.
    bool byContent = false;
};

// For a file inside one set of the backup folder; nothing when `path` lies in no set.
std::optional<VersionQuery> QueryForBackupFile(const std::string& backupFolder,
                                               const std::string& path);
// For a live file below the live folder that a compare paired with a folder inside a set:
// the path below the set is the backup folder's path below it followed by the file's below the
// live folder. Nothing when the compared backup folder lies in no set, or the file not below
// the live folder.
std::optional<VersionQuery> QueryForLiveFile(const std::string& backupFolder,
                                             const std::string& comparedBackupFolder,
                                             const std::string& comparedLiveFolder,
                                             const std::string& liveFile);

// What orders a version.
enum class VersionDate : std::uint8_t {
    Stamp,     // the date stamp in its name
    Set,       // the date in its set's name
    Modified,  // its own modification time, where neither has one
};

struct Version {
    std::string set;   // the set's folder name
    std::string name;  // its file name, stamp included
    std::string path;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since 1970-01-01 00:00 UTC
    std::int64_t date = 0;      // what orders it, the same way
    VersionDate dateFrom = VersionDate::Modified;
    bool isCurrent = false;                     // the very file the list is for
    bool sameAsCurrent = false;                 // "identique à l'actuel"
    std::optional<platform::ContentHash> hash;  // by content, where it was read
};

// One row of the list: versions `first` to `last` (in VersionList::versions), each the same
// file as the one before it.
struct VersionRow {
    std::size_t first = 0;
    std::size_t last = 0;
    bool sameAsCurrent = false;
    bool holdsCurrent = false;
};

struct VersionList {
    // In order of their dates, then of their sets' and their own names.
    std::vector<Version> versions;
    std::vector<VersionRow> rows;
    // Sets whose folder for the file could not be read (not missing: unreadable).
    int unreadSets = 0;
};

// Every version of the query's file. Nothing when `progress` was asked to stop.
std::optional<VersionList> FindVersions(const VersionQuery& query, Progress& progress);

// The rows of versions in order: each row the versions that follow each other as the same
// file (by size and time, or with `byContent` by their hashes where both were read).
std::vector<VersionRow> CollapseVersions(const std::vector<Version>& versions, TimeRule time,
                                         bool byContent);

}  // namespace backup
