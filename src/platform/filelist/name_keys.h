// The collation keys of names in the lists' order (French, letters compared without regard to
// case, as QCollator compares them), written one after the other into a store of their own: a
// key is then one pointer away, where a QCollatorSortKey is three, and costs no allocation of
// its own. Comparing two keys as bytes (strcmp) compares the names.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct UCollator;

namespace platform::filelist {

class NameKeys {
public:
    NameKeys();
    ~NameKeys();
    NameKeys(const NameKeys&) = delete;
    NameKeys& operator=(const NameKeys&) = delete;

    // The key of `name` as the user reads it, ended by a zero byte; it stays where it is as
    // long as the store. One store is used by one thread at a time.
    const char* Add(const QString& name);

private:
    char* Room(std::size_t bytes);

    UCollator* collator_ = nullptr;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;  // in the last block
    std::size_t size_ = 0;  // of the last block
};

// A key's first bytes as one number that orders as they do.
std::uint64_t KeyPrefix(const char* key);

}  // namespace platform::filelist
