// A walk's placed items, folder by folder, each folder kept open and its names noted as a tree
// copy notes what it puts into a folder that was there before it (placed_names.h).
#include <fcntl.h>

#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/files/posix/placed_names.h"
#include "platform/files/posix/posix_util.h"

namespace platform {

struct PlacedItems::State {
    struct Folder {
        std::string path;  // native
        posix::Fd dir;
        posix::PlacedNames names;
    };
    // A walk puts its items into one folder, a drop too: a short list.
    std::vector<std::unique_ptr<Folder>> folders;

    Folder* Find(const std::string& path) const {
        for (const auto& folder : folders) {
            if (folder->path == path) {
                return folder.get();
            }
        }
        return nullptr;
    }
};

PlacedItems::PlacedItems() : state_(std::make_unique<State>()) {}

PlacedItems::~PlacedItems() = default;

void PlacedItems::Note(const std::string& path) {
    const std::string native = posix::NativePath(path);
    if (native.empty()) {
        return;
    }
    const std::string parent = posix::ParentOf(native);
    State::Folder* folder = state_->Find(parent);
    if (folder == nullptr) {
        posix::Fd dir(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dir.Valid()) {
            return;
        }
        auto opened = std::make_unique<State::Folder>();
        opened->path = parent;
        opened->dir = std::move(dir);
        folder = opened.get();
        state_->folders.push_back(std::move(opened));
    }
    folder->names.Note(folder->dir.Get(), posix::NameOf(native));
}

bool PlacedItems::Holds(const std::string& path) const {
    const std::string native = posix::NativePath(path);
    if (native.empty()) {
        return false;
    }
    State::Folder* folder = state_->Find(posix::ParentOf(native));
    return folder != nullptr && folder->names.Holds(folder->dir.Get(), posix::NameOf(native));
}

}  // namespace platform
