// How the backup tools pair the entries of two folders and compare their times. The compare
// of two folders and the restore of a backup's copy over the live files pair by these rules
// alone, so that what the compare shows as one pair is what a restore replaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace backup {

// How two names of two folders pair. Entries pair by name whatever their kinds: a folder and a
// file of one name pair (a folder can hold only one of them), and the compare then finds that
// they have nothing in common.
enum class NameMatch : std::uint8_t {
    None,   // two different names
    Exact,  // the same bytes
    Case,   // the same name but for case, where the system's names ignore case (Windows)
    Form,   // the same name in another Unicode form (composed against decomposed, as a Mac
            // writes it), maybe also in another case where names ignore case
};

// The key under which a name pairs: two names pair when their keys are equal. The name's
// composed form (NFC), and where the system's names ignore case, that form in upper case as
// the system compares names (one upper-case form per UTF-16 unit). A name that is not UTF-8
// (Linux) is its own key.
std::string PairingKey(std::string_view name);

// How `first` and `second` pair, by their keys.
NameMatch MatchNames(std::string_view first, std::string_view second);

// One entry of each folder that pair, by their indexes in the lists given to PairNames.
struct NamePair {
    std::size_t first = 0;
    std::size_t second = 0;
    NameMatch match = NameMatch::Exact;
};

// Pairs the names of two folders. Names of the same bytes pair first; then, where the
// system's names ignore case, names the system takes for the same; then the names left by key.
// So where a folder holds two forms of a name (Linux allows it), each pairs with its own bytes
// when the other folder has them. Among the names left with one key, the first of each folder
// in byte order pair, then the second, and so on. Every name is in at most one pair; a name in
// none is only in its folder. Pairs come in the byte order of `first`'s names.
std::vector<NamePair> PairNames(std::span<const std::string_view> first,
                                std::span<const std::string_view> second);

inline constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// Modification times within this of each other are the same time: FAT keeps times to two
// seconds, rounded down by some systems and up by others, so a copy on FAT differs from its
// original by up to two seconds either way.
inline constexpr std::int64_t kTimeTolerance = 2 * kNanosecondsPerSecond;
// FAT keeps local time: across a change to or from daylight saving time, a copy on FAT seems an
// hour apart from its original on a disk that keeps universal time (NTFS, ext4).
inline constexpr std::int64_t kDaylightShift = 3600 * kNanosecondsPerSecond;

struct TimeRule {
    // Times one hour apart (within the tolerance) are the same time too.
    bool daylightShiftIsSame = false;
};

// The first time against the second. Times are nanoseconds since 1970-01-01 00:00 UTC.
enum class TimeOrder : std::uint8_t { Same, Newer, Older };
TimeOrder CompareTimes(std::int64_t first, std::int64_t second, TimeRule rule = {});

// What the size-and-time rule knows of a file.
struct FileFacts {
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since 1970-01-01 00:00 UTC
};

// Two files are the same by size and time when their sizes are equal and their times Same.
bool SameBySizeAndTime(const FileFacts& first, const FileFacts& second, TimeRule rule = {});

}  // namespace backup
