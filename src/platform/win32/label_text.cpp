/*
 * Rewrites a program text so that the system's own word wrap breaks it where a label should.
 * LabelText cuts the text at the line ends written by DisplayText, hands each line to
 * KeepColonTogether and joins the lines with the same ends. Widths are measured with the label's
 * font at its present width, so a result fits only the font and size it was made for.
 */
#include "platform/win32/label_text.h"

#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/layer.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kSpace = L' ';
constexpr wchar_t kNoBreakSpace = L'\u00A0';
constexpr wchar_t kColon = L':';
constexpr std::wstring_view kLineEnd = L"\r\n";

bool IsSpace(wchar_t c) {
    return c == kSpace || c == kNoBreakSpace || c == L'\t';
}

void JoinWithNoBreakSpaces(std::wstring& line, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (line[i] == kSpace) {
            line[i] = kNoBreakSpace;
        }
    }
}

int LineWidth(HDC dc, std::wstring_view text) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

void KeepColonTogether(std::wstring& line, HDC dc, int width) {
    // The last colon decides: in "a : b : c" the word kept with it is "b".
    const std::size_t colon = line.rfind(kColon);
    if (colon == std::wstring::npos) {
        return;
    }
    // The spaces before a colon never take a line break.
    std::size_t wordEnd = colon;
    while (wordEnd > 0 && line[wordEnd - 1] == kSpace) {
        --wordEnd;
    }
    JoinWithNoBreakSpaces(line, wordEnd, colon);
    // The word before the colon, the colon and what follows it go on one line when they fit.
    std::size_t wordStart = wordEnd;
    while (wordStart > 0 && !IsSpace(line[wordStart - 1])) {
        --wordStart;
    }
    if (LineWidth(dc, std::wstring_view(line).substr(wordStart)) <= width) {
        // One character replaces one, so the line keeps its length and the positions found above
        // stay valid.
        JoinWithNoBreakSpaces(line, wordStart, line.size());
    }
}

}  // namespace

std::wstring LabelText(const std::string& text, HWND label) {
    const std::wstring shown = DisplayText(text);
    RECT room{};
    GetClientRect(label, &room);
    HDC dc = GetDC(label);
    auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    std::wstring result;
    {
        // The inner scope ends the selection before ReleaseDC gives the device context back.
        Selection chosen(dc, font != nullptr ? font : DefaultFont());
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = shown.find(kLineEnd, start);
            // Without a further line end the rest is taken; "a\r\n" gives "a" and then an empty
            // line, so its closing line end survives.
            std::wstring line = shown.substr(start, end == std::wstring::npos ? end : end - start);
            KeepColonTogether(line, dc, room.right);
            result += line;
            if (end == std::wstring::npos) {
                break;
            }
            result += kLineEnd;
            start = end + kLineEnd.size();
        }
    }
    ReleaseDC(label, dc);
    return result;
}

}  // namespace platform::win32
