/*
 * Builds the numbered name from text alone, without looking at the disk.
 */
#include "platform/files/numbered_name.h"

namespace platform {

std::string NumberedName(const std::string& name, bool folder, int number) {
    if (number <= 1) {
        return name;
    }
    const std::size_t dot = name.rfind('.');
    // "a.tar.gz" splits at 5, giving "a.tar (2).gz"; at name.size() the tail below is empty.
    const std::size_t at = folder || dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, at) + " (" + std::to_string(number) + ")" + name.substr(at);
}

}  // namespace platform
