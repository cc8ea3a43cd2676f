#include "about/about_text.h"

#include <cstdio>

#include "about/about_window.h"
#include "app/settings.h"

namespace vireo {
namespace {

constexpr char kVersionLine[] = "Korvel Vireo 1.01.06.24\r\r";
constexpr char kSuiteLine[] = "Est un composant de Korvel Tessaro.\r";
constexpr char kSystemsLine[] = "Compatible Windows 7 / 8 / 8.1 / 10 et 11\r\r";
// Keeps its own trailing space although the date text brings another: the two spaces before
// "le" are intended.
constexpr char kFreeUseNotice[] =
    "Ce logiciel est gratuit pour un usage personnel, version compilée : ";
constexpr char kDatePrefix[] = " le ";
constexpr char kParagraphEnd[] = "\r\r";
constexpr std::int64_t kSecondsPerDay = 86400;

struct CivilDate {
    std::int64_t year;
    unsigned month;  // 1 to 12
    unsigned day;    // 1 to 31
};

// The proleptic Gregorian date of a day counted from 1 January 1970 (negative before it), by
// Howard Hinnant's civil_from_days: whole 400-year eras, then the day within the era.
CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;  // from 1 March of year 0
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthFromMarch = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const unsigned month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    return {year, month, day};
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

}  // namespace

std::string FormatBuildDate(std::int64_t secondsSince1970) {
    // UTC on both sides: the day must not move with the time zone of the machine showing it.
    const CivilDate date = CivilFromDays(FloorDiv(secondsSince1970, kSecondsPerDay));
    char text[32];
    std::snprintf(text, sizeof text, "%02u.%02u.%04lld", date.day, date.month,
                  static_cast<long long>(date.year));
    return text;
}

std::string AboutText(std::int64_t buildDate) {
    return std::string(kVersionLine) + kSuiteLine + kSystemsLine + kFreeUseNotice + kDatePrefix +
           FormatBuildDate(buildDate) + kParagraphEnd + settings::kThanksLine + kParagraphEnd;
}

std::string AboutText() {
    return AboutText(settings::kBuildDate);
}

}  // namespace vireo
