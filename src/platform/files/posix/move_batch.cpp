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
    std::set<std::pair<dev_t, ino_t>> sources;
    long long bytes = 0;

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
        constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        const Fd sourceDir(open(posix::ParentOf(from).c_str(), kFolderFlags));
        const Fd targetDir(open(posix::ParentOf(to).c_str(), kFolderFlags));
        struct stat folder;
        if (!sourceDir.Valid() || !targetDir.Valid() || fstat(targetDir.Get(), &folder) != 0) {
            return errno;
        }
        const std::size_t volume = VolumeOf(targetDir.Get(), folder.st_dev);
        if (!volumes[volume].folder.Valid()) {
            return errno;
        }
        posix::PlacedCopy placed;
        const std::string sourceName = posix::NameOf(from);
        const std::string targetName = posix::NameOf(to);
        if (const int error =
                posix::PlaceCopy(sourceDir.Get(), sourceName.c_str(), st, targetDir.Get(),
                                 targetName.c_str(), replace, false, placed)) {
            return error;
        }
        volumes[volume].written = true;
        sources.insert({placed.source.device, placed.source.inode});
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
        sources.clear();
        bytes = 0;
        const std::vector<int> durable = MakeDurable();
        for (Pending& move : moves) {
            if (const int error = Finish(move, durable[move.volume]); error != 0 && move.failed) {
                move.failed(error);
            }
        }
    }

    static int Finish(const Pending& move, int durableError) {
        constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        const Fd sourceDir(open(posix::ParentOf(move.source).c_str(), kFolderFlags));
        const int sourceError = sourceDir.Valid() ? 0 : errno;
        const Fd targetDir(open(posix::ParentOf(move.target).c_str(), kFolderFlags));
        if (!targetDir.Valid()) {
            // The copy cannot be reached to take it back: it stays beside its source.
            return errno;
        }
        return posix::FinishMove(sourceDir.Get(), posix::NameOf(move.source).c_str(),
                                 targetDir.Get(), posix::NameOf(move.target).c_str(), move.placed,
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
    if (state_->sources.empty()) {
        return false;
    }
    const std::string native = posix::NativePath(path);
    struct stat st;
    const auto held = [&](const struct stat& item) {
        return state_->sources.count({item.st_dev, item.st_ino}) > 0;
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
