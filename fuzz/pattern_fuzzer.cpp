// File-name patterns on any pattern and name: a bounded amount of work (libFuzzer's time-out
// catches a blow-up), "*" takes every name, and a name without wildcards matches itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/name_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view pattern = input.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? "" : input.substr(split + 1);

    const platform::NamePattern matcher(pattern);
    (void)matcher.Matches(name);
    if (!platform::NamePattern("*").Matches(name)) {
        std::abort();
    }
    if (name.find_first_of("*?") == std::string_view::npos && !name.empty() &&
        !platform::MatchesPattern(name, name)) {
        std::abort();
    }
    return 0;
}
