// A walk's moves to other volumes: each copy is put in place at once without a flush of its
// own; the sources wait until one syncfs per target volume has made every copy durable.
// Until then a source and its copy both exist, so a run killed meanwhile leaves a duplicate
// and loses nothing.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/files/posix/move_across.h"
#include "platform/files/posix/posix_util.h"

namespace platform {

using posix::Fd;

namespace {

// The folder of the last item, kept open for the next one, which mostly lies in the same
// folder: a walk moves the files of one folder into another. What a cached folder may have
// become meanwhile is caught by the checks on the items themselves (the fingerprint of the
// source, the identity of the copy).
class FolderCache {
public:
    // The open folder `path`, or -1 with errno set.
    int Open(const std::string& path) {
        if (!fd_.Valid() || path != path_) {
            fd_.Reset(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            path_ = fd_.Valid() ? path : std::string();
        }
        return fd_.Get();
    }

private:
    std::string path_;
    Fd fd_;
};

}  // namespace

struct MoveBatch::State {
    struct Pending {
        std::string source;  // native paths
        std::string target;
        posix::PlacedCopy placed;
        std::size_t volume;
        std::function<void(int)> failed;
    };
    // A target volume, with a folder of it open since before the first copy there, so that
    // syncfs on it also reports a write-back error met by any of the copies.
    struct Volume {
        dev_t device;
        Fd folder;
        bool written;
    };

    std::vector<Pending> pending;
    std::vector<Volume> volumes;
    std::set<std::pair<dev_t, ino_t>> heldSources;
    long long bytes = 0;
    FolderCache sourceFolder;
    FolderCache targetFolder;

    bool Full() const {
        return pending.size() >= static_cast<std::size_t>(kMaxPendingFiles) ||
               bytes >= kMaxPendingBytes;
    }

    std::size_t VolumeOf(int targetDir, dev_t device) {
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            if (volumes[i].device == device) {
                return i;
            }
        }
        volumes.push_back({device, Fd(fcntl(targetDir, F_DUPFD_CLOEXEC, 0)), false});
        return volumes.size() - 1;
    }

    int MoveAcross(const std::string& from, const struct stat& st, const std::string& to,
                   bool replace, std::function<void(int)>& failed) {
        const int sourceDir = sourceFolder.Open(posix::ParentOf(from));
        const int targetDir = sourceDir < 0 ? -1 : targetFolder.Open(posix::ParentOf(to));
        struct stat folder;
        if (targetDir < 0 || fstat(targetDir, &folder) != 0) {
            return errno;
        }
        const std::size_t volume = VolumeOf(targetDir, folder.st_dev);
        if (!volumes[volume].folder.Valid()) {
            return errno;
        }
        posix::PlacedCopy placed;
        const std::string sourceName = posix::NameOf(from);
        const std::string targetName = posix::NameOf(to);
        if (const int error = posix::PlaceCopy(sourceDir, sourceName.c_str(), st, targetDir,
                                               targetName.c_str(), replace, false, placed)) {
            return error;
        }
        volumes[volume].written = true;
        heldSources.insert({placed.source.device, placed.source.inode});
        bytes += S_ISREG(st.st_mode) ? st.st_size : 0;
        pending.push_back({from, to, placed, volume, std::move(failed)});
        return kPending;
    }

    // Each volume written to since the last flush is flushed once; the error stands for every
    // copy made there.
    std::vector<int> MakeDurable() {
        std::vector<int> errors(volumes.size(), 0);
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            if (volumes[i].written) {
                errors[i] = syncfs(volumes[i].folder.Get()) == 0 ? 0 : errno;
                volumes[i].written = false;
            }
        }
        return errors;
    }

    void Flush() {
        if (pending.empty()) {
            return;
        }
        // Taken out first: a report made below may flush again, and finds nothing left.
        std::vector<Pending> moves = std::move(pending);
        pending.clear();
        heldSources.clear();
        bytes = 0;
        const std::vector<int> durable = MakeDurable();
        FolderCache sourceFolders;
        FolderCache targetFolders;
        for (Pending& move : moves) {
            const int error = Finish(move, durable[move.volume], sourceFolders, targetFolders);
            if (error != 0 && move.failed) {
                move.failed(error);
            }
        }
    }

    static int Finish(const Pending& move, int durableError, FolderCache& sources,
                      FolderCache& targets) {
        const int sourceDir = sources.Open(posix::ParentOf(move.source));
        const int sourceError = sourceDir >= 0 ? 0 : errno;
        const int targetDir = targets.Open(posix::ParentOf(move.target));
        if (targetDir < 0) {
            // The copy cannot be reached to take it back: it stays beside its source.
            return errno;
        }
        return posix::FinishMove(sourceDir, posix::NameOf(move.source).c_str(), targetDir,
                                 posix::NameOf(move.target).c_str(), move.placed,
                                 durableError != 0 ? durableError : sourceError);
    }
};

MoveBatch::MoveBatch() : state_(std::make_unique<State>()) {}

MoveBatch::~MoveBatch() {
    Flush();
}

int MoveBatch::Move(const std::string& source, const std::string& target, bool replace,
                    std::function<void(int error)> failed) {
    if (state_->Full()) {
        Flush();
    }
    const std::string from = posix::NativePath(source);
    const std::string to = posix::NativePath(target);
    struct stat st;
    if (from.empty() || to.empty()) {
        return ENOENT;
    }
    if (lstat(from.c_str(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        return replace ? MovePathReplacingError(source, target) : MovePathError(source, target);
    }
    if (replace) {
        if (const int refused = posix::ReplaceRefusal(st, to)) {
            return refused;
        }
    }
    const int error = posix::RenameForMove(from, st, to, replace);
    if (error != EXDEV) {
        return error;
    }
    return state_->MoveAcross(from, st, to, replace, failed);
}

bool MoveBatch::Holds(const std::string& path) const {
    if (state_->heldSources.empty()) {
        return false;
    }
    const std::string native = posix::NativePath(path);
    struct stat st;
    const auto held = [&](const struct stat& item) {
        return state_->heldSources.count({item.st_dev, item.st_ino}) > 0;
    };
    return (lstat(native.c_str(), &st) == 0 && held(st)) ||
           (stat(native.c_str(), &st) == 0 && held(st));
}

bool MoveBatch::Empty() const {
    return state_->pending.empty();
}

void MoveBatch::Flush() {
    state_->Flush();
}

}  // namespace platform
