// The hidden entries that copies and moves write beside their final place, and how the
// leftovers of a run that was killed are told from everything else.
//
// Names are TemporaryName()s: ".kv-copy-" (a file being written where the file system has no
// unnamed files, or a finished copy about to replace its target), ".kv-link-" (a link about to
// replace another) and ".kv-move-" (a moved folder being built), each with 16 hex digits. A
// name proves nothing: a user's folder may hold such names (a backup copied from a machine that
// ran this program). What proves an entry ours is a mark that only this program puts there, as
// soon as it has made the entry and before any data goes in:
// - an extended attribute (kMarkAttribute) on a file, whose value is the entry's name and
//   inode number, so that a copy of it made by another program, which gets another inode, is
//   not taken for ours;
// - where the file system refuses extended attributes (FAT, exFAT, most FUSE volumes), for
//   links, which cannot carry them, and for folders: a mark file beside it,
//   ".kv-mark-copy-<digits>" and so on, holding the entry's name and the absolute path of its
//   folder, so that a copy of both in another folder is not taken for ours either.
// While an entry is in use its writer holds a lock on it or on its mark file (a folder being
// built only on its mark file, so that the folder stays free for the lock that renames into it
// take). A leftover is a marked entry that nobody holds and that was last changed before this
// process started, so it cannot be this run's own. A run killed between making an entry and
// marking it leaves it empty and unmarked: nothing proves it ours, so it stays. A leftover whose
// volume is mounted elsewhere since (another folder path) or whose inode numbers are not kept
// (some FUSE drivers) is not recognised either and stays: never deleting the user's items comes
// first.
//
// Tree copies take every entry as content, whatever its name. A tree copy or move removes the
// leftovers it meets in the folders it writes into that it did not make.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/files/posix/posix_util.h"

namespace platform::posix {

inline constexpr char kMarkAttribute[] = "user.kv.temporary";

// True for the names of our temporaries and of their mark files; says nothing about who made
// the entry.
bool HasTemporaryName(const char* name);

// Marks the open temporary `fd` as in use for as long as it stays open. False when someone
// else holds it already, so the caller should pick another name.
bool HoldAsInUse(int fd);

// The mark of one temporary entry of ours, held as in use while this object lives; the mark
// file, if any, goes with it (after the entry itself is gone or renamed).
class TemporaryMark {
public:
    TemporaryMark() = default;
    TemporaryMark(const TemporaryMark&) = delete;
    TemporaryMark& operator=(const TemporaryMark&) = delete;
    ~TemporaryMark();

    // Marks the entry `name` of `dir`, made by this process and open as `fd`; with `fd` -1,
    // one that cannot carry an attribute (a link), before it is made. Best effort: an entry
    // left unmarked only stays behind if the run is killed. Returns 0 or an errno value.
    int Put(int dir, const std::string& name, int fd);
    // Once the entry has taken its final name `finalName` in the same folder: the attribute
    // leaves it (through `fd` while still open on it, else by name while it is still `entry`),
    // and the mark file goes.
    void Drop(int dir, const char* finalName, int fd, const struct stat& entry);

private:
    void RemoveFile();

    bool onEntry_ = false;  // the mark is the entry's attribute
    int dir_ = -1;
    std::string markName_;  // the mark file's name while it exists
    Fd markFd_;             // open and locked while it exists
};

// Removes `name` of the folder `dir` when it is a leftover of ours (a folder with its content,
// which never crosses into another volume). True when it was removed.
bool RemoveIfLeftover(int dir, const char* name);

// Removes every leftover of the folder `dir`, and the mark files whose entries are gone.
void RemoveLeftovers(int dir);

// A hidden folder made, marked and held for building a tree among `dir`'s entries, which
// takes its final name once complete; otherwise it goes, with whatever it holds.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    // Returns 0 or an errno value.
    int Make(int dir);
    int Get() const { return fd_.Get(); }
    // Gives it the name `name` in its folder, never over an existing entry. Returns 0 or an
    // errno value: it stays as it was then, or EIO when the file system lost its content on the
    // way (the emptied folder is then removed).
    int PlaceAs(const char* name);

private:
    void Remove();

    int dir_ = -1;
    std::string name_;  // its temporary name until it is placed
    Fd fd_;
    struct stat ours_ {};
    TemporaryMark mark_;
};

}  // namespace platform::posix
