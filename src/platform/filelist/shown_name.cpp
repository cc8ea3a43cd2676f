#include "platform/filelist/shown_name.h"

namespace platform::filelist {
namespace {

constexpr char kNewlineSymbol[] = "\u2424";
constexpr char kReplacement[] = "\uFFFD";
constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;

void AppendUtf8(std::string& out, char32_t character) {
    // Every character appended here lies in U+0800..U+FFFF: three bytes.
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
}

}  // namespace

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const auto next = [&](std::size_t ahead) {
            return i + ahead < name.size() ? static_cast<unsigned char>(name[i + ahead]) : 0u;
        };
        if (byte < 0x20) {
            AppendUtf8(shown, kControlPictures + byte);
        } else if (byte == 0x7F) {
            AppendUtf8(shown, kDeletePicture);
        } else if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
            // A C1 control, U+0080..U+009F.
            shown += next(1) == 0x85 ? kNewlineSymbol : kReplacement;
            ++i;
        } else if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
            // The line and paragraph separators.
            shown += kNewlineSymbol;
            i += 2;
        } else {
            shown += name[i];
        }
    }
    return shown;
}

}  // namespace platform::filelist
