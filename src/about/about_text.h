// The About text as pure functions of the build date, so the date can be checked for any build.
#pragma once

#include <cstdint>
#include <string>

namespace vireo {

// `secondsSince1970` (UTC) as dd.MM.yyyy of its UTC day, whatever the local time zone.
std::string FormatBuildDate(std::int64_t secondsSince1970);
// The text of label 61 for a build made at `buildDate` (seconds since 1970, UTC).
std::string AboutText(std::int64_t buildDate);

}  // namespace vireo
