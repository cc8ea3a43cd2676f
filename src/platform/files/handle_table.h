// Small numbers handed to the program for things the platform keeps open.
#pragma once

#include <map>
#include <utility>

namespace platform {

template <typename Item>
class HandleTable {
public:
    // Never 0, which callers read as "could not be opened".
    int Add(Item item) {
        const int handle = next_++;
        items_.emplace(handle, std::move(item));
        return handle;
    }
    Item* Find(int handle) {
        auto it = items_.find(handle);
        return it == items_.end() ? nullptr : &it->second;
    }
    void Remove(int handle) { items_.erase(handle); }

private:
    std::map<int, Item> items_;
    int next_ = 1;
};

}  // namespace platform
