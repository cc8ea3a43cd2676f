// The log on Linux: one Qt logging category per area, on at warning level by default, so that
// QT_LOGGING_RULES (or the user's qtlogging.ini) can turn an area off or on like any other.
#include <QLoggingCategory>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/log/log_line.h"

namespace platform {
namespace {

const QLoggingCategory& CategoryOf(LogArea area) {
    // Made once, on first use from whichever thread; named as the areas are everywhere.
    static const auto categories = [] {
        std::vector<std::unique_ptr<QLoggingCategory>> made;
        for (int area = 0; area < log::kAreaCount; ++area) {
            made.push_back(std::make_unique<QLoggingCategory>(
                LogAreaName(static_cast<LogArea>(area)), QtWarningMsg));
        }
        return made;
    }();
    return *categories[static_cast<std::size_t>(area)];
}

}  // namespace

std::string ErrorText(int error) {
    // The GNU strerror_r, safe on the walks' worker; it may answer with a text of its own.
    char buffer[256];
    const char* text = strerror_r(error, buffer, sizeof buffer);
    const char* name = strerrorname_np(error);
    std::string result = text != nullptr ? text : "Unknown error";
    result += " (";
    if (name != nullptr) {
        result += name;
        result += ", ";
    }
    return result + "errno " + std::to_string(error) + ')';
}

namespace log {

void WriteLine(LogArea area, const std::string& line) {
    qCWarning(CategoryOf(area), "%s", line.c_str());
}

}  // namespace log
}  // namespace platform
