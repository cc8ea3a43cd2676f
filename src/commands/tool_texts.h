// The texts the backup tools' tables show for sizes, dates and counts, the same on both systems.
#pragma once

#include <cstdint>
#include <string>

namespace vireo {

// "1 234 567 octets" ("1 octet", "0 octet"): versions of a file may differ by a byte.
std::string ExactSizeText(std::int64_t bytes);
// Whole kilobytes rounded up, as the Windows list writes them: "0 Ko", "1 Ko", "1 235 Ko".
std::string KiloSizeText(std::int64_t bytes);
// Local time "dd/MM/yyyy HH:mm", or with `seconds` "dd/MM/yyyy HH:mm:ss"; `nanoseconds` since
// 1970-01-01 00:00 UTC.
std::string LocalDateText(std::int64_t nanoseconds, bool seconds = false);
// "1 234 567": digits grouped by three, a space between the groups.
std::string GroupedNumber(std::uint64_t value);
// "0 résultat", "1 résultat", "1 234 résultats": the number grouped, then `one` up to 1 and
// `many` from 2.
std::string CountText(std::uint64_t n, const char* one, const char* many);

}  // namespace vireo
