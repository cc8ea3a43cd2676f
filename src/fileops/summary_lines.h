// The summaries of the restore and the verified copy in a message box that fits on the screen.
#pragma once

#include <cstddef>
#include <string>

namespace vireo {

// How many lines of a summary a message box shows.
inline constexpr std::size_t kSummaryLines = 24;

// `text` (lines separated by "\r") with its first `lines` lines, then, when some were left
// out (the last lines of a summary name its failures), "... et N autres échecs".
std::string SummaryForMessage(const std::string& text, std::size_t lines = kSummaryLines);

}  // namespace vireo
