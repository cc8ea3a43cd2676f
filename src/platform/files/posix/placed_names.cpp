#include "platform/files/posix/placed_names.h"

#include <errno.h>
#include <fcntl.h>

#include "platform/files/name_case.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/utf8_append.h"
#include "platform/files/utf8_sequence.h"

namespace platform::posix {
namespace {

// True when the folder lists both names as they are written: two entries, whatever a lookup of
// either finds.
bool ListsBoth(int dir, const std::string& first, const std::string& second) {
    std::vector<FolderEntry> entries;
    if (ListFolder(dir, entries) != 0) {
        return false;
    }
    bool seenFirst = false;
    bool seenSecond = false;
    for (const FolderEntry& entry : entries) {
        seenFirst |= entry.name == first;
        seenSecond |= entry.name == second;
    }
    return seenFirst && seenSecond;
}

// `name` with its ASCII letters in the other case: another spelling to ask the folder about.
std::string OtherCase(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

}  // namespace

std::string FoldedName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    const auto* data = reinterpret_cast<const unsigned char*>(name.data());
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Sequence sequence = NextUtf8Sequence(data + at, name.size() - at);
        if (sequence.status == Utf8Status::Valid) {
            AppendUtf8(folded, name_case::Upper(sequence.code));
        } else {
            folded.append(name.substr(at, sequence.length));
        }
        at += sequence.length;
    }
    return folded;
}

bool PlacedNames::HoldsLocked(int dir, const std::string& name) const {
    const auto sameLetters = byFolded_.equal_range(FoldedName(name));
    if (folding_ == Folding::No && sameLetters.first == sameLetters.second) {
        return false;
    }
    struct stat st;
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    // A file system that keeps identities: the entry found is one placed here.
    const auto sameInode = byInode_.equal_range(static_cast<unsigned long long>(st.st_ino));
    for (auto it = sameInode.first; it != sameInode.second; ++it) {
        if (placed_[it->second].st.st_dev == st.st_dev) {
            return true;
        }
    }
    // One that gives each name its own identity (FUSE drivers of FAT and exFAT): a name of the
    // same letters placed before stands for the same entry unless the folder lists both.
    for (auto it = sameLetters.first; it != sameLetters.second; ++it) {
        const Placed& placed = placed_[it->second];
        if (placed.name == name) {
            return true;
        }
        struct stat other;
        if (fstatat(dir, placed.name.c_str(), &other, AT_SYMLINK_NOFOLLOW) == 0 &&
            !ListsBoth(dir, name, placed.name)) {
            return true;
        }
    }
    return false;
}

void PlacedNames::NoteLocked(int dir, const std::string& name) {
    // Where names are told apart only the letters are asked about, and looked up when they match.
    if (folding_ == Folding::No) {
        placed_.push_back({name, {}});
        byFolded_.emplace(FoldedName(name), placed_.size() - 1);
        return;
    }
    struct stat st;
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return;
    }
    placed_.push_back({name, st});
    byFolded_.emplace(FoldedName(name), placed_.size() - 1);
    byInode_.emplace(static_cast<unsigned long long>(st.st_ino), placed_.size() - 1);
    const std::string other = OtherCase(name);
    if (folding_ == Folding::Unknown && other != name) {
        // Found also when the folder holds that spelling as an entry of its own: the slower
        // answer, never a wrong one.
        struct stat probe;
        const bool found = fstatat(dir, other.c_str(), &probe, AT_SYMLINK_NOFOLLOW) == 0;
        folding_ = found ? Folding::Yes : Folding::No;
    }
}

bool PlacedNames::Holds(int dir, const std::string& name) {
    const std::lock_guard lock(mutex_);
    return HoldsLocked(dir, name);
}

void PlacedNames::Note(int dir, const std::string& name) {
    const std::lock_guard lock(mutex_);
    NoteLocked(dir, name);
}

int PlacedNames::Place(int dir, const std::string& name, const std::function<int()>& place) {
    const std::lock_guard lock(mutex_);
    if (HoldsLocked(dir, name)) {
        return EEXIST;
    }
    if (const int error = place()) {
        return error;
    }
    NoteLocked(dir, name);
    return 0;
}

}  // namespace platform::posix
