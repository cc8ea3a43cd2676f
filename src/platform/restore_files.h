// The file services under the restore of a backup and the verified copies: what a folder holds
// with sizes and times, one file copied into place with its bytes checked on the device, the
// live file it replaces moved out of the way (to the recycle bin, or renamed beside itself
// where the volume has none), and the flush that makes it all durable. Nothing here deletes a
// file that was there before.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content_hash.h"

namespace platform {

enum class EntryKind : std::uint8_t { File, Folder, Link, Other };

// The verified copies' test seam: called with a path that reaches the copy and the range
// [from, to) of it that is about to be read back, once that range is flushed.
using BeforeReadBack =
    std::function<void(const std::string& copy, std::int64_t from, std::int64_t to)>;

// One entry of a folder, as the restore compares it.
struct EntryFacts {
    std::string name;
    EntryKind kind = EntryKind::Other;
    std::int64_t size = 0;      // bytes, for a file
    std::int64_t modified = 0;  // nanoseconds since 1970-01-01 00:00 UTC
};

// The entries of `folder` (ending with the separator or not), "." and ".." left out, links not
// followed. Returns 0 or the system's error; `entries` is then complete.
int ListFolderFacts(const std::string& folder, std::vector<EntryFacts>& entries);
// As ListFolderFacts, with only the names and kinds: sizes and times are left 0. Cheaper where
// the system tells the kinds with the names (Linux file systems mostly do).
int ListFolderKinds(const std::string& folder, std::vector<EntryFacts>& entries);
// The facts of one item (a link not followed); 0 or the system's error (missing included).
int ItemFacts(const std::string& path, EntryFacts& facts);

// What stood at a copy's place and went out of the way before the copy took it.
enum class LiveFate : std::uint8_t {
    None,      // nothing stood there
    Recycled,  // in the recycle bin, from which the system can put it back
    SetAside,  // renamed beside itself, as `setAsideAs`
};

struct PlaceCopyRequest {
    std::string source;  // a file (a link is copied as the link)
    std::string target;  // the copy's path
    // What may stand at `target`: with `moveAway`, the item (a file, a link or a whole folder)
    // that `expected` describes, which goes to the recycle bin, or where the volume has none
    // (or the bin refuses it) is renamed to `setAsideName` in its folder (with " (2)", " (3)"...
    // before the extension when that is taken); without, nothing, and an existing target makes
    // the copy fail with the system's "exists" error. `expected` must still describe what
    // stands there (kind, size and time), else nothing is touched and the copy fails with
    // FailureCause::Changed (ESTALE; on Windows ERROR_FILE_INVALID): someone changed it since
    // it was compared.
    bool moveAway = false;
    // Without `moveAway`: an existing file at `target` is replaced in one step by the complete
    // (and checked) copy, as CopyOneFile does; a folder, a read-only file or the source itself
    // there makes the copy fail.
    bool replace = false;
    // The item that goes out of the way, when it is not `target` itself (a live name that pairs
    // with the backup's in another case or Unicode form).
    std::string awayPath;
    EntryFacts expected;
    std::string setAsideName;
    // The copy is read back from the device (past the system's cache) and compared with the
    // bytes read from the source, before it takes its place.
    bool verify = false;
    // The copy is flushed to the device before it takes its place (implied by `verify`; on
    // Windows always, whose volumes cannot be flushed whole without an administrator's rights).
    bool durable = false;
    // Test seam: with `verify`, called before each range of the copy is read back. The copy is
    // read back a range at a time as it is written (Linux, where the file system reads past
    // its cache), or whole once written.
    BeforeReadBack beforeReadBack;
};

struct PlaceCopyResult {
    int error = 0;         // 0 or the system's error of the first failed step
    bool differs = false;  // the copy read back from the device is not what the source held
    LiveFate fate = LiveFate::None;
    std::string setAsideAs;  // the name given beside itself, with LiveFate::SetAside
    ContentHash hash;        // with `verify`: the bytes copied, as read from the source
};

// Copies the file into place, keeping its modification time and permissions (attributes). The
// copy is written aside and takes the target's name only once complete (and checked), never
// over anything: what stood there went out of the way first, and a run killed at any point
// leaves it in place, in the bin or under its set-aside name. When the copy differs, or fails,
// the target's place is left as it was unless the live item had already gone out of the way,
// which then stays where it went (`fate` says where).
PlaceCopyResult PlaceCopy(const PlaceCopyRequest& request);

// Copies placed one after another, each as PlaceCopy places it; the source and target folders
// of one copy stay open for the copies that follow in the same folders (one thread's).
class CopyPlacer {
public:
    CopyPlacer();
    ~CopyPlacer();
    CopyPlacer(const CopyPlacer&) = delete;
    CopyPlacer& operator=(const CopyPlacer&) = delete;
    PlaceCopyResult Place(const PlaceCopyRequest& request);

    struct OpenFolders;  // the system's own

private:
    std::unique_ptr<OpenFolders> folders_;
};

struct MoveAwayResult {
    int error = 0;
    LiveFate fate = LiveFate::None;
    std::string setAsideAs;
};
// Moves the item `path` (a file, a link or a whole folder) out of the way as PlaceCopy does
// with `moveAway`: to the recycle bin, or renamed to `setAsideName` in its own folder; only while
// `expected` still describes it.
MoveAwayResult MoveOutOfTheWay(const std::string& path, const EntryFacts& expected,
                               const std::string& setAsideName);

// What a failure of these services means to the person who reads its summary.
enum class FailureCause : std::uint8_t {
    Other,
    Changed,   // the live item is no longer what was compared
    DiskFull,  // no space left on the target's volume
    InUse,     // another program holds the item
    Denied,    // access denied, read-only or immutable
    Exists,    // something took the name meanwhile
    Missing,   // the item is no longer there
};
FailureCause CauseOf(int error);

// Whether items on the volume of `folder` can go to a recycle bin from which the system puts
// them back. On Linux the trash itself answers when an item is sent (a volume without one
// refuses it), so this is true wherever the freedesktop trash may exist; on Windows false for
// removable drives, network shares, optical drives and RAM disks, where the shell would delete
// for good instead.
bool VolumeHasRecycleBin(const std::string& folder);

// Makes everything written to the volume of `folder` durable. 0 or the system's error.
int FlushVolume(const std::string& folder);

}  // namespace platform
