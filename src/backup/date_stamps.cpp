/*
 * Reads dates out of names by matching them against shapes, strings whose letters stand for
 * digits. A copy's name is tried against three stamp forms in turn, and the first that fits gives
 * a civil time, its zone and the name without the stamp. A set's name is searched from left to
 * right for a date, then for a time right after it. MomentOf turns a civil time and its zone into
 * nanoseconds, so that stamps of both zones can be put in one order.
 */
#include "backup/date_stamps.h"

#include <chrono>
#include <ctime>
#include <span>

namespace backup {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number written by `count` digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i])) {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// day.ok() refuses what separate ranges for month and day would let through, such as 2022-02-30.
// The casts to unsigned rely on ReadShape having turned away negative fields before it calls this.
bool Valid(const CivilTime& t) {
    using namespace std::chrono;
    const year_month_day day{year(t.year), month(static_cast<unsigned>(t.month)),
                             std::chrono::day(static_cast<unsigned>(t.day))};
    return t.year >= 1970 && t.year <= 2200 && day.ok() && t.hour >= 0 && t.hour <= 23 &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Reads `shape` at `at` of `text`: 'Y' 'M' 'D' 'H' 'N' 'S' are the digits of the year, month, day,
// hour, minute and second (each field's letters together), every other character must be there
// as it is.
std::optional<CivilTime> ReadShape(std::string_view text, std::size_t at, std::string_view shape) {
    if (at + shape.size() > text.size()) {
        return std::nullopt;
    }
    // Fields the shape does not name keep their defaults, 1970-01-01 00:00:00, so a shape of a
    // time alone still passes Valid.
    CivilTime time;
    for (std::size_t i = 0; i < shape.size();) {
        const char field = shape[i];
        int* target = field == 'Y'   ? &time.year
                      : field == 'M' ? &time.month
                      : field == 'D' ? &time.day
                      : field == 'H' ? &time.hour
                      : field == 'N' ? &time.minute
                      : field == 'S' ? &time.second
                                     : nullptr;
        if (target == nullptr) {
            if (text[at + i] != field) {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        // A run of one letter is one number: YYYY takes four characters, and i moves past them
        // together. Shape and text advance in step, so shape[i] is always held against text[at +
        // i].
        std::size_t length = 0;
        while (i + length < shape.size() && shape[i + length] == field) {
            ++length;
        }
        *target = Digits(text, at + i, length);
        if (*target < 0) {
            return std::nullopt;
        }
        i += length;
    }
    if (!Valid(time)) {
        return std::nullopt;
    }
    return time;
}

// Where a name's extension starts: its last dot, unless that dot begins the name.
std::size_t ExtensionAt(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

constexpr std::string_view kHistoryShape = " (YYYY_MM_DD HH_NN_SS UTC)";
constexpr std::string_view kSyncShape = " YYYY-MM-DD HHNNSS";
constexpr std::string_view kCloudMark = ".v";
constexpr std::size_t kCloudDigits = 10;

// "name (2022_01_12 15_11_41 UTC).ext", or the stamp at the very end.
std::optional<DateStamp> HistoryStamp(std::string_view name) {
    // The second try serves a name whose last dot comes before the stamp: in "v1.2 (2022_01_12
    // 15_11_41 UTC)" the extension seems to start at 2, too early for a stamp of 26 characters, so
    // the end of the whole name is used.
    for (const std::size_t end : {ExtensionAt(name), name.size()}) {
        if (end < kHistoryShape.size()) {
            continue;
        }
        const std::size_t at = end - kHistoryShape.size();
        // In "rapport (2022_01_12 15_11_41 UTC).docx" end is 33 and at is 7, and the parts around
        // the stamp join to "rapport.docx". With at 0 no name would be left before the stamp, so
        // that is refused.
        if (const auto time = ReadShape(name, at, kHistoryShape); time && at > 0) {
            return DateStamp{*time, StampZone::Universal,
                             std::string(name.substr(0, at)) + std::string(name.substr(end))};
        }
    }
    return std::nullopt;
}

// "name.ext 2022-01-12 151141.ext": the part before the stamp ends with the extension after
// it, or has none when nothing follows the stamp.
std::optional<DateStamp> SyncStamp(std::string_view name) {
    const std::size_t end = ExtensionAt(name);
    // The one extra character keeps at above 0, so something is left before the stamp.
    if (end < kSyncShape.size() + 1) {
        return std::nullopt;
    }
    const std::size_t at = end - kSyncShape.size();
    const auto time = ReadShape(name, at, kSyncShape);
    if (!time) {
        return std::nullopt;
    }
    const std::string_view before = name.substr(0, at);
    const std::string_view extension = name.substr(end);
    // For "rapport.docx 2022-01-12 151141.docx" the part before is "rapport.docx", which ends with
    // ".docx" and is longer. The size test refuses ".docx 2022-01-12 151141.docx", where that part
    // is nothing but the extension.
    const bool agrees = extension.empty()
                            ? ExtensionAt(before) == before.size()
                            : before.size() > extension.size() && before.ends_with(extension);
    if (!agrees) {
        return std::nullopt;
    }
    return DateStamp{*time, StampZone::Local, std::string(before)};
}

// "name.v1642000301".
std::optional<DateStamp> CloudStamp(std::string_view name) {
    const std::size_t length = kCloudMark.size() + kCloudDigits;
    // The mark and its digits take 12 characters, and at least one more must come before them to
    // be the plain name.
    if (name.size() <= length || !name.substr(name.size() - length).starts_with(kCloudMark)) {
        return std::nullopt;
    }
    std::int64_t seconds = 0;
    for (std::size_t i = name.size() - kCloudDigits; i < name.size(); ++i) {
        if (!IsDigit(name[i])) {
            return std::nullopt;
        }
        seconds = seconds * 10 + (name[i] - '0');
    }
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds(seconds)};
    // Whole days give the date and the rest gives the clock: 1642000301 is 19004 days and 54701
    // seconds, which is 2022-01-12 15:11:41.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss clock{moment - day};
    const CivilTime time{static_cast<int>(date.year()),
                         static_cast<int>(unsigned(date.month())),
                         static_cast<int>(unsigned(date.day())),
                         static_cast<int>(clock.hours().count()),
                         static_cast<int>(clock.minutes().count()),
                         static_cast<int>(clock.seconds().count())};
    return DateStamp{time, StampZone::Universal, std::string(name.substr(0, name.size() - length))};
}

}  // namespace

std::optional<DateStamp> FindDateStamp(std::string_view name) {
    if (auto stamp = HistoryStamp(name)) {
        return stamp;
    }
    if (auto stamp = SyncStamp(name)) {
        return stamp;
    }
    return CloudStamp(name);
}

std::optional<CivilTime> SetDate(std::string_view setName) {
    static constexpr std::string_view kDates[] = {"YYYY-MM-DD", "YYYY_MM_DD", "YYYYMMDD"};
    static constexpr std::string_view kTimes[] = {"HH-NN-SS", "HH_NN_SS", "HH:NN:SS",
                                                  "HHhNN",    "HHNNSS",   "HHNN"};
    for (std::size_t at = 0; at < setName.size(); ++at) {
        // A date starts only at the first digit of a run, so "120220112" is not read as 2022-01-12
        // from its second digit.
        if (!IsDigit(setName[at]) || (at > 0 && IsDigit(setName[at - 1]))) {
            continue;
        }
        for (const std::string_view shape : kDates) {
            std::optional<CivilTime> date = ReadShape(setName, at, shape);
            const std::size_t end = at + shape.size();
            if (!date || (end < setName.size() && IsDigit(setName[end]))) {
                continue;
            }
            const bool separated =
                end + 1 < setName.size() && (setName[end] == ' ' || setName[end] == '_' ||
                                             setName[end] == '-' || setName[end] == 'T');
            for (const std::string_view clock :
                 separated ? kTimes : std::span<const std::string_view>()) {
                const std::size_t timeEnd = end + 1 + clock.size();
                const auto time = ReadShape(setName, end + 1, clock);
                // In "Backup 2022-01-12_15h11" the date ends at 17 and the clock is read from 18,
                // giving 15:11:00. The digit test keeps HHNN from taking the first four of six
                // digits. When no clock fits, the date stays at midnight.
                if (time && (timeEnd >= setName.size() || !IsDigit(setName[timeEnd]))) {
                    date->hour = time->hour;
                    date->minute = time->minute;
                    date->second = time->second;
                    break;
                }
            }
            return date;
        }
    }
    return std::nullopt;
}

std::int64_t MomentOf(const CivilTime& time, StampZone zone) {
    using namespace std::chrono;
    if (zone == StampZone::Universal) {
        const sys_days day{year(time.year) / month(static_cast<unsigned>(time.month)) /
                           std::chrono::day(static_cast<unsigned>(time.day))};
        const auto moment = day + hours(time.hour) + minutes(time.minute) + seconds(time.second);
        return duration_cast<nanoseconds>(moment.time_since_epoch()).count();
    }
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so January 2022 is 122 and 0.
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    local.tm_isdst = -1;  // the zone's rules say whether daylight saving time applied
    return static_cast<std::int64_t>(std::mktime(&local)) * 1'000'000'000LL;
}

}  // namespace backup
