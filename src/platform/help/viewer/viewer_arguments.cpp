/*
 * Writes the viewer's command line and reads it back. Both directions share one form: options in
 * pairs of name and value, then the end mark and exactly one file. Reading is strict, and one bad
 * number or unknown option rejects the whole line.
 */
#include "platform/help/viewer/viewer_arguments.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/help/viewer/viewer_protocol.h"

namespace platform::help {

namespace {

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by the end check;
    // empty text and overflow come back as errors.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QRect> ParseRect(std::string_view text) {
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        // The fourth number takes all that remains, so "1,2,3,4,5" fails on "4,5".
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        const std::optional<int> number = ParseInt(text.substr(0, comma));
        if (!number) {
            return std::nullopt;
        }
        numbers[i] = *number;
        // After the last number comma + 1 lies one past the end, more than remove_prefix may take.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    // A position may be negative, as on a screen left of the main one, but a size may not.
    if (numbers[2] <= 0 || numbers[3] <= 0) {
        return std::nullopt;
    }
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

std::string FormatRect(const QRect& rect) {
    return std::to_string(rect.x()) + ',' + std::to_string(rect.y()) + ',' +
           std::to_string(rect.width()) + ',' + std::to_string(rect.height());
}

}  // namespace

std::vector<std::string> ViewerCommandLine(const ViewerArguments& arguments) {
    std::vector<std::string> line;
    // An option left out stands for its default, which the parser starts from as well.
    if (arguments.channel >= 0) {
        line.insert(line.end(), {kChannelOption, std::to_string(arguments.channel)});
    }
    if (arguments.over) {
        line.insert(line.end(), {kOverOption, FormatRect(*arguments.over)});
    }
    // Whatever the file is called, it is never read as an option.
    line.insert(line.end(), {kEndOfOptions, arguments.helpFile});
    return line;
}

std::optional<ViewerArguments> ParseViewerArguments(const std::vector<std::string>& arguments) {
    ViewerArguments parsed;
    std::size_t at = 0;
    // An option is read only when a value follows it, so at + 1 is a valid index in the loop.
    while (at + 1 < arguments.size() && arguments[at] != kEndOfOptions) {
        const std::string& option = arguments[at];
        const std::string& value = arguments[at + 1];
        if (option == kChannelOption) {
            const std::optional<int> channel = ParseInt(value);
            if (!channel || *channel < 0) {
                return std::nullopt;
            }
            parsed.channel = *channel;
        } else if (option == kOverOption) {
            parsed.over = ParseRect(value);
            if (!parsed.over) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
        at += 2;
    }
    // Exactly the mark and the file must remain. For "--channel 3 -- a" `at` is 2 and 2 + 2
    // matches the four arguments; "--channel 3" alone gives 4 against 2. The size is compared
    // first, which keeps arguments[at] in range.
    if (at + 2 != arguments.size() || arguments[at] != kEndOfOptions) {
        return std::nullopt;
    }
    parsed.helpFile = arguments[at + 1];
    return parsed;
}

}  // namespace platform::help
