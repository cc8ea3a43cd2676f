/*
 * Shortens a text to its first lines and replaces the rest with a count of them.
 */
#include "fileops/summary_lines.h"

#include "backup/restore_texts.h"

namespace vireo {

std::string SummaryForMessage(const std::string& text, std::size_t lines) {
    std::string::size_type end = 0;
    for (std::size_t kept = 0; kept < lines; ++kept) {
        end = text.find('\r', end);
        if (end == std::string::npos) {
            return text;
        }
        ++end;
    }
    // Starts at 1 because the last line has no "\r" after it: "a\rb\rc\rd" cut to 2 lines leaves
    // "c\rd", one separator, so 2.
    long long left = 1;
    for (std::string::size_type at = end; (at = text.find('\r', at)) != std::string::npos; ++at) {
        ++left;
    }
    return text.substr(0, end) + "... et " + backup::Counted(left, "autre échec", "autres échecs");
}

}  // namespace vireo
