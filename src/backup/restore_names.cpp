/*
 * Builds the names a restore writes under by putting a date, a date with a time, or a number in
 * front of the extension. RestoredName, SetAsideName and NumberedName all go through WithSuffix,
 * which asks ExtensionStart where to cut.
 */
#include "backup/restore_names.h"

#include <cstdio>
#include <ctime>

namespace backup {
namespace {

std::string Date(const LocalMoment& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", when.year, when.month, when.day);
    return text;
}

std::string Clock(const LocalMoment& when) {
    char text[16];
    std::snprintf(text, sizeof text, "%02dh%02d", when.hour, when.minute);
    return text;
}

std::string WithSuffix(const std::string& name, bool folder, const std::string& suffix) {
    const std::string::size_type at = ExtensionStart(name, folder);
    return name.substr(0, at) + suffix + name.substr(at);
}

}  // namespace

LocalMoment LocalNow() {
    const std::time_t now = std::time(nullptr);
    // Read once, on the thread that starts the restore.
    const std::tm* local = std::localtime(&now);
    // Without a local time, the names carry LocalMoment's defaults: 1970-01-01, 00h00.
    if (local == nullptr) {
        return {};
    }
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 give 2024 and 5.
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
            local->tm_min};
}

std::string::size_type ExtensionStart(const std::string& name, bool folder) {
    // "archive.tar.gz" gives 11, hence "archive.tar (2).gz"; ".profile" gives its length, so the
    // suffix goes last.
    const std::string::size_type dot = name.rfind('.');
    return folder || dot == std::string::npos || dot == 0 ? name.size() : dot;
}

std::string RestoredName(const std::string& name, bool folder, const LocalMoment& when) {
    return WithSuffix(name, folder, " (restauré " + Date(when) + ")");
}

std::string SetAsideName(const std::string& name, bool folder, const LocalMoment& when) {
    return WithSuffix(name, folder, " (avant restauration " + Date(when) + " " + Clock(when) + ")");
}

std::string NumberedName(const std::string& name, bool folder, int number) {
    return number <= 1 ? name : WithSuffix(name, folder, " (" + std::to_string(number) + ")");
}

}  // namespace backup
