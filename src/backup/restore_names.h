// The names a restore gives: to a restored file kept beside the live one, to a live file set
// aside where its volume has no recycle bin, and the numbered forms when those are taken.
#pragma once

#include <string>

namespace backup {

// A moment of the local clock, as the names show it.
struct LocalMoment {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
};
LocalMoment LocalNow();

// The part of a file's name the suffixes go before: from its last dot on, unless that dot
// begins the name; a folder has none.
std::string::size_type ExtensionStart(const std::string& name, bool folder);

// "photo (restauré 2024-05-03).jpg"
std::string RestoredName(const std::string& name, bool folder, const LocalMoment& when);
// "photo (avant restauration 2024-05-03 14h07).jpg"
std::string SetAsideName(const std::string& name, bool folder, const LocalMoment& when);
// `name` for `number` 1, otherwise with " (number)" before its extension.
std::string NumberedName(const std::string& name, bool folder, int number);

}  // namespace backup
