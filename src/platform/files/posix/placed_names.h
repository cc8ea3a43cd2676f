// The names one tree copy, or one walk over a selection, puts into a folder that it did not make
// itself, so that where the target's file system takes two names for one (FAT, exFAT, a
// case-insensitive folder: "Rapport.txt" and "rapport.txt") no item of the copy takes the place of
// another item of the same copy. What stood there before the copy may be replaced, as the tree
// copy replaces same-named files.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::posix {

class PlacedNames {
public:
    // Runs `place`, which puts an entry under `name` into the open folder `dir` (and returns 0
    // or an errno value), unless `name` already stands there for an entry that this copy put
    // under another name: EEXIST then. Notes what `place` put there. One call at a time, so
    // that two items of the copy cannot both find the place free.
    int Place(int dir, const std::string& name, const std::function<int()>& place);

    // The two halves of Place, for a caller that asks before it places (and may ask the user in
    // between). Holds: whether `name` in `dir` stands for an entry noted there, under this name
    // or another that the folder's file system takes for it. Note: notes the entry that `name`
    // stands for now, if any.
    bool Holds(int dir, const std::string& name);
    void Note(int dir, const std::string& name);

private:
    struct Placed {
        std::string name;
        struct stat st;
    };

    // Whether the folder takes another spelling of a name for it, as its first noted name with
    // letters showed. Where it does not, only a name of the same letters can stand for a noted
    // entry, and most questions need no look at the disk: a walk of many files pays nothing for
    // them. (A file system that tells cases apart but takes other forms of one name for it, as
    // a normalising one, is taken for one that tells names apart.)
    enum class Folding { Unknown, Yes, No };

    bool HoldsLocked(int dir, const std::string& name) const;
    void NoteLocked(int dir, const std::string& name);

    std::mutex mutex_;  // guards everything below
    Folding folding_ = Folding::Unknown;
    std::vector<Placed> placed_;
    // Indexes into placed_: by identity, and by the names' upper-case forms, which find the
    // names a folding file system may take for one even where it gives no stable identities.
    std::unordered_multimap<std::string, std::size_t> byFolded_;
    std::unordered_multimap<unsigned long long, std::size_t> byInode_;
};

// `name` with each character in the upper-case form the system compares names with; bytes that
// are not UTF-8 stay as they are.
std::string FoldedName(std::string_view name);

}  // namespace platform::posix
