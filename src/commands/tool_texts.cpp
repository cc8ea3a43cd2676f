/*
 * Turns sizes, dates and counts into French texts without using the system's locale formats. The
 * other texts with numbers go through GroupedNumber, which groups the digits.
 */
#include "commands/tool_texts.h"

#include <cstdio>
#include <ctime>

namespace vireo {
namespace {

constexpr std::int64_t kKilo = 1024;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// The local time of `seconds` since 1970, through the C library's time zone rules.
bool LocalTime(std::time_t seconds, std::tm& local) {
#ifdef _WIN32
    return localtime_s(&local, &seconds) == 0;
#else
    return localtime_r(&seconds, &local) != nullptr;
#endif
}

}  // namespace

std::string GroupedNumber(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever a multiple of three digits remains: "1234567" gets one with 6
        // and with 3 digits left, giving "1 234 567".
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            grouped += ' ';
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string CountText(std::uint64_t n, const char* one, const char* many) {
    return GroupedNumber(n) + " " + (n <= 1 ? one : many);
}

std::string ExactSizeText(std::int64_t bytes) {
    const std::uint64_t value = bytes < 0 ? 0 : static_cast<std::uint64_t>(bytes);
    return GroupedNumber(value) + (value <= 1 ? " octet" : " octets");
}

std::string KiloSizeText(std::int64_t bytes) {
    // Taking 1 off before dividing rounds up without overflow near the largest value: 1024 gives
    // 1, 1025 gives 2. Zero and negative sizes give 0.
    const std::int64_t kilos = bytes <= 0 ? 0 : (bytes - 1) / kKilo + 1;
    return GroupedNumber(static_cast<std::uint64_t>(kilos)) + " Ko";
}

std::string LocalDateText(std::int64_t nanoseconds, bool seconds) {
    // Rounded down, also before 1970.
    std::int64_t whole = nanoseconds / kNanosecondsPerSecond;
    // Division drops the fraction towards zero, so -1 ns would give second 0; the negative
    // remainder moves it to -1.
    if (nanoseconds % kNanosecondsPerSecond < 0) {
        --whole;
    }
    std::tm local{};
    // A time the C library cannot convert gives an empty text.
    if (!LocalTime(static_cast<std::time_t>(whole), local)) {
        return {};
    }
    char text[64];
    if (seconds) {
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday,
                      local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                      local.tm_sec);
    } else {
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", local.tm_mday,
                      local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min);
    }
    return text;
}

}  // namespace vireo
