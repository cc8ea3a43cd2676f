// The date stamps that backup and sync tools write into the names of the copies they keep, and
// the dates in the names of backup sets, so that the versions of a file can be found and put in
// order. The forms read, each only where the whole stamp is valid (a real day and time):
//
//   "rapport (2022_01_12 15_11_41 UTC).docx"  Windows' file history: universal time, before the
//                                             extension (at the end for a name without one)
//   "rapport.docx 2022-01-12 151141.docx"     versions kept by sync tools: local time, the
//                                             name's extension once more after the stamp
//   "rapport.docx.v1642000301"                versions of a cloud folder's server: universal
//                                             time in seconds since 1970 (ten digits)
//
// Names that only look like these stay plain names: a stamp inside the name rather than at its
// end, a date without its time, a thirteenth month or a 25th hour, other separators, a sync
// tool's stamp whose name does not end with the extension that follows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backup {

struct CivilTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

enum class StampZone : std::uint8_t { Universal, Local };

struct DateStamp {
    CivilTime time;
    StampZone zone = StampZone::Universal;
    // The name without its stamp: the name of the file it is a copy of.
    std::string plainName;
};

// The stamp `name` carries, or nothing for a plain name.
std::optional<DateStamp> FindDateStamp(std::string_view name);

// The date a backup set's folder name carries, in local time: the first date written
// YYYY-MM-DD, YYYY_MM_DD or YYYYMMDD (between other characters than digits), with the time
// that follows it when there is one (HH-MM-SS, HH_MM_SS, HH:MM:SS, HHhMM, HHMMSS or HHMM
// after a space, "_", "-" or "T").
std::optional<CivilTime> SetDate(std::string_view setName);

// The moment of a civil time, in nanoseconds since 1970-01-01 00:00 UTC; a local time through
// the system's time zone rules.
std::int64_t MomentOf(const CivilTime& time, StampZone zone);

}  // namespace backup
