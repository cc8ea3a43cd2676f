// A walk's placed items on Windows, by their identities: every spelling of a name that a volume
// takes for one opens the same entry, so the file index alone tells (as the tree copy does,
// tree_copy_win32.cpp).
#include <set>
#include <tuple>

#include "platform/files.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {
namespace {

using Item = std::tuple<DWORD, DWORD, DWORD>;  // volume, file index

bool ItemOf(const std::string& path, Item& item) {
    const std::wstring wide = win32::ExtendedPath(path);
    win32::FileIdentity identity;
    if (wide.empty() || !win32::IdentityOf(wide, identity)) {
        return false;
    }
    item = {identity.volume, identity.indexHigh, identity.indexLow};
    return true;
}

}  // namespace

struct PlacedItems::State {
    std::set<Item> placed;
};

PlacedItems::PlacedItems() : state_(std::make_unique<State>()) {}

PlacedItems::~PlacedItems() = default;

void PlacedItems::Note(const std::string& path) {
    Item item;
    if (ItemOf(path, item)) {
        state_->placed.insert(item);
    }
}

bool PlacedItems::Holds(const std::string& path) const {
    Item item;
    return ItemOf(path, item) && state_->placed.count(item) > 0;
}

}  // namespace platform
