/*
 * Builds the history of one file across a backup folder. A query comes from a path inside a set or
 * from a live file; FindVersions turns it into a list by reading the sets on several threads,
 * merging what they found, sorting by date, comparing with the current file and joining equal
 * neighbours into rows. These steps depend on their order: hashing looks at neighbours in date
 * order, and the rows use the hashes and flags set just before. Threads share only the query's
 * data, a counter, the progress and a result slot for each set.
 */
#include "backup/versions.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>

#include "backup/backup_paths.h"
#include "backup/date_stamps.h"
#include "platform/tree_scan.h"

namespace backup {
namespace {

// Sets are read this many at once: each is a few system calls on a folder of its own.
constexpr unsigned kReaders = 8;

// The name a copy is a copy of: without its date stamp.
std::string PlainName(std::string_view name) {
    // The wanted name and the names found in a folder both pass through here before PairingKey, so
    // a stamped copy and an unstamped one end up with the same key. A name without a stamp comes
    // back unchanged.
    std::optional<DateStamp> stamp = FindDateStamp(name);
    return stamp ? std::move(stamp->plainName) : std::string(name);
}

// The folder at the names `names` below `root`, each name paired in turn with a name of its
// folder as the compare pairs names (another form, another case; the same bytes first).
// Nothing when some name has no pair; `error` then says why when a folder could not be read.
std::optional<std::string> PairedFolder(const std::string& root,
                                        const std::vector<std::string_view>& names, int& error) {
    // Goes down one level at a time, because the real spelling of each folder must be known before
    // the next one can be listed.
    std::string folder = root;
    for (const std::string_view name : names) {
        const std::string key = PairingKey(name);
        std::vector<platform::FolderItem> found;
        error = platform::ReadFolderEntries(
            folder, [&](std::string_view entry) { return PairingKey(entry) == key; }, found);
        // A file may pair with the name too, but the walk cannot go below it.
        std::erase_if(found, [](const platform::FolderItem& item) {
            return item.kind != platform::ScanKind::Folder;
        });
        // If the folder was read but holds no pair, `error` is 0 here, and ReadSet then counts the
        // set as one without the file, not as unread.
        if (found.empty()) {
            return std::nullopt;
        }
        // Several folders can share one key where names differing by case or form coexist. The
        // exact spelling wins, otherwise the first one listed.
        const auto same = std::find_if(found.begin(), found.end(),
                                       [&](const auto& item) { return item.name == name; });
        folder = JoinPath(folder, (same != found.end() ? *same : found.front()).name);
    }
    return folder;
}

// What one reader hands back for one set; FindVersions merges these once the threads have ended.
struct SetResult {
    std::vector<Version> versions;
    bool unread = false;
};

// The copies of the file in one set: in the folder at the file's path, every file whose name
// without its stamp pairs with the file's.
SetResult ReadSet(const VersionQuery& query, const std::string& set, const std::string& key,
                  const std::vector<std::string_view>& folderNames) {
    SetResult result;
    const std::string setRoot = JoinPath(query.backupFolder, set);
    std::string folder = setRoot;
    for (const std::string_view name : folderNames) {
        folder = JoinPath(folder, name);
    }
    std::vector<platform::FolderItem> found;
    const auto keep = [&](std::string_view name) { return PairingKey(PlainName(name)) == key; };
    int error = platform::ReadFolderEntries(folder, keep, found);
    // Pairing by key lists every level, so it is tried only after the direct path is missing. With
    // no folder names the path is the set's root, and there is nothing to pair.
    if (platform::IsNotFound(error) && !folderNames.empty()) {
        // Not there as written: maybe under names of another form or case.
        if (const auto paired = PairedFolder(setRoot, folderNames, error)) {
            // The versions' paths are built from `folder` below, so it must become the folder
            // really read.
            folder = *paired;
            error = platform::ReadFolderEntries(folder, keep, found);
        }
    }
    // A set without the folder is a set without the file; one that cannot be read says so.
    result.unread = error != 0 && !platform::IsNotFound(error);
    const std::optional<CivilTime> setDate = SetDate(set);
    for (platform::FolderItem& item : found) {
        // A folder can bear a matching name, and an entry with an error has no size or time to
        // rely on.
        if (item.kind != platform::ScanKind::File || item.error != 0) {
            continue;
        }
        Version version;
        version.set = set;
        version.path = JoinPath(folder, item.name);
        version.size = item.size;
        version.modified = item.modified;
        // The stamp in the name comes before the set's date, and that before the modification
        // time. In the last case dateFrom keeps its default, Modified.
        if (const std::optional<DateStamp> stamp = FindDateStamp(item.name)) {
            version.date = MomentOf(stamp->time, stamp->zone);
            version.dateFrom = VersionDate::Stamp;
        } else if (setDate) {
            version.date = MomentOf(*setDate, StampZone::Local);
            version.dateFrom = VersionDate::Set;
        } else {
            version.date = item.modified;
        }
        // Moved last, since the path and the stamp are read from item.name above.
        version.name = std::move(item.name);
        result.versions.push_back(std::move(version));
    }
    return result;
}

bool SameFile(const Version& a, const Version& b, TimeRule time, bool byContent) {
    // Hashes decide only when both are there; a version left unhashed falls back to size and time,
    // even by content.
    if (byContent && a.hash && b.hash) {
        return a.size == b.size && *a.hash == *b.hash;
    }
    return SameBySizeAndTime({a.size, a.modified}, {b.size, b.modified}, time);
}

std::vector<std::string> SetsOf(const std::string& backupFolder) {
    std::vector<platform::FolderItem> items;
    platform::ReadFolderEntries(
        backupFolder, [](std::string_view) { return true; }, items);
    std::vector<std::string> sets;
    for (platform::FolderItem& item : items) {
        // Files lying directly in the backup folder belong to no set.
        if (item.kind == platform::ScanKind::Folder) {
            sets.push_back(std::move(item.name));
        }
    }
    return sets;
}

// The query's current file as a version, for the comparisons with it.
std::optional<Version> CurrentFile(const std::string& path) {
    // Lists the parent folder for this exact name, without pairing, to get the size and time.
    // Nothing comes back when the path has no name or is not a file, and then only the version at
    // the query's own path can count as the same as current.
    const std::vector<std::string_view> names = NamesOf(path);
    if (names.empty()) {
        return std::nullopt;
    }
    const std::string_view name = names.back();
    const std::string folder(path.substr(0, path.size() - name.size()));
    std::vector<platform::FolderItem> found;
    platform::ReadFolderEntries(
        folder, [&](std::string_view entry) { return entry == name; }, found);
    if (found.empty() || found.front().kind != platform::ScanKind::File) {
        return std::nullopt;
    }
    Version current;
    current.path = path;
    current.name = std::string(name);
    current.size = found.front().size;
    current.modified = found.front().modified;
    return current;
}

}  // namespace

std::optional<VersionQuery> QueryForBackupFile(const std::string& backupFolder,
                                               const std::string& path) {
    const std::optional<std::string> below = RelativeBelow(backupFolder, path);
    if (!below) {
        return std::nullopt;
    }
    const std::vector<std::string_view> names = NamesOf(*below);
    // A path needs a set and at least one name below it: "Sauvegarde du 2024-06-14", "Docs",
    // "a.txt" gives that set and a relative path of Docs then a.txt, while a file directly in the
    // backup folder gives nothing.
    if (names.size() < 2) {
        return std::nullopt;
    }
    VersionQuery query;
    query.backupFolder = backupFolder;
    query.set = std::string(names.front());
    for (std::size_t i = 1; i < names.size(); ++i) {
        query.relative = JoinPath(query.relative, names[i]);
    }
    query.current = path;
    return query;
}

std::optional<VersionQuery> QueryForLiveFile(const std::string& backupFolder,
                                             const std::string& comparedBackupFolder,
                                             const std::string& comparedLiveFolder,
                                             const std::string& liveFile) {
    const std::optional<std::string> fileBelow = RelativeBelow(comparedLiveFolder, liveFile);
    const std::optional<std::string> folderBelow =
        RelativeBelow(backupFolder, comparedBackupFolder);
    if (!fileBelow || fileBelow->empty() || !folderBelow) {
        return std::nullopt;
    }
    const std::vector<std::string_view> names = NamesOf(*folderBelow);
    if (names.empty()) {
        return std::nullopt;
    }
    VersionQuery query;
    query.backupFolder = backupFolder;
    // Starts at 1 to leave out the set's own name, as the path must hold for every set. When the
    // compared folder is the set itself, the loop adds nothing and the file's path stands alone.
    for (std::size_t i = 1; i < names.size(); ++i) {
        query.relative = JoinPath(query.relative, names[i]);
    }
    query.relative = JoinPath(query.relative, *fileBelow);
    query.current = liveFile;
    return query;
}

std::vector<VersionRow> CollapseVersions(const std::vector<Version>& versions, TimeRule time,
                                         bool byContent) {
    std::vector<VersionRow> rows;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const Version& version = versions[i];
        // Compared with the last version of the row, not its first, and only with the row just
        // before: contents A, A, B, A give rows 0-1, 2-2 and 3-3, so a return to an older content
        // stays visible.
        if (!rows.empty() && SameFile(versions[rows.back().last], version, time, byContent)) {
            rows.back().last = i;
        } else {
            rows.push_back({i, i, version.sameAsCurrent, false});
        }
        rows.back().holdsCurrent = rows.back().holdsCurrent || version.isCurrent;
    }
    return rows;
}

std::optional<VersionList> FindVersions(const VersionQuery& query, Progress& progress) {
    const std::vector<std::string_view> names = NamesOf(query.relative);
    // An empty list, not nullopt, which callers must be able to read as a stop.
    if (names.empty()) {
        return VersionList{};
    }
    const std::vector<std::string_view> folderNames(names.begin(), names.end() - 1);
    const std::string key = PairingKey(PlainName(names.back()));
    const std::vector<std::string> sets = SetsOf(query.backupFolder);
    std::vector<SetResult> results(sets.size());
    std::atomic<std::size_t> next{0};
    const auto read = [&] {
        // Each index is handed out once by the atomic counter, so every slot of `results`, sized
        // beforehand, has a single writer and needs no lock.
        for (std::size_t i = next++; i < sets.size() && !progress.Stopped(); i = next++) {
            results[i] = ReadSet(query, sets[i], key, folderNames);
            progress.scan.entries.fetch_add(1, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> helpers;
    // hardware_concurrency may return 0, hence the lower bound of 1. The calling thread is one of
    // the readers: with 8 readers and 3 sets, 2 helpers start.
    const unsigned readers = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kReaders);
    for (unsigned r = 1; r < readers && r < sets.size(); ++r) {
        helpers.emplace_back(read);
    }
    read();
    // The results may be read only after every helper has been joined.
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // Some slots may never have been filled, so the partial results are dropped.
    if (progress.Stopped()) {
        return std::nullopt;
    }
    VersionList list;
    for (SetResult& result : results) {
        list.unreadSets += result.unread ? 1 : 0;
        std::move(result.versions.begin(), result.versions.end(),
                  std::back_inserter(list.versions));
    }
    // Copies dated by their set often share a date; set and name settle such ties so that the
    // order does not vary.
    std::sort(list.versions.begin(), list.versions.end(), [](const Version& a, const Version& b) {
        return std::tie(a.date, a.set, a.name) < std::tie(b.date, b.set, b.name);
    });
    std::optional<Version> current = CurrentFile(query.current);
    if (current && query.byContent) {
        current->hash = platform::HashFileContent(current->path);
    }
    for (std::size_t i = 0; i < list.versions.size(); ++i) {
        Version& version = list.versions[i];
        version.isCurrent = version.path == query.current;
        // A copy is read only where its size leaves the question open: the same size as the
        // current file or as a neighbour.
        const auto sameSize = [&](std::size_t j) {
            return j < list.versions.size() && list.versions[j].size == version.size;
        };
        // Sizes 10, 20, 20 with a current file of 30: both 20s are hashed, the 10 is not.
        // Neighbours of equal size are thus both read before CollapseVersions compares them.
        if (query.byContent && ((current && current->size == version.size) ||
                                (i > 0 && sameSize(i - 1)) || sameSize(i + 1))) {
            version.hash = platform::HashFileContent(version.path);
            progress.bytesRead.fetch_add(static_cast<std::uint64_t>(version.size));
        }
        version.sameAsCurrent =
            version.isCurrent ||
            (current && SameFile(*current, version, query.time, query.byContent));
    }
    list.rows = CollapseVersions(list.versions, query.time, query.byContent);
    return list;
}

}  // namespace backup
