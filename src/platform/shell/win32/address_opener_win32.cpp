// Links of the About window on Windows: a program, or an address for its default handler.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <cwctype>
#include <utility>

#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"
#include "platform/shell.h"
#include "platform/shell/win32/address_text_win32.h"

namespace platform {
namespace {

std::function<bool(const std::string&)>& OpenerForTests() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

// "https:", "mailto:" and the like: letters first, then a colon. "C:" is a drive, not one.
bool HasUriScheme(const std::wstring& target) {
    const std::size_t colon = target.find(L':');
    if (colon == std::wstring::npos || colon < 2 || !std::iswalpha(target[0])) {
        return false;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        const wchar_t c = target[i];
        if (!std::iswalnum(c) && c != L'+' && c != L'-' && c != L'.') {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace win32 {

std::wstring ShellAddressText(const std::string& target) {
    const std::wstring text = WideText(target);
    if (HasUriScheme(text)) {
        return text;
    }
    // Only an existing file (a program or a document) is handed on.
    if (AttributesOf(ExtendedPath(target)) == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    return WidePath(target);
}

}  // namespace win32

void SetAddressOpenerForTests(std::function<bool(const std::string&)> opener) {
    OpenerForTests() = std::move(opener);
}

bool OpenAddress(const std::string& target) {
    if (const auto& opener = OpenerForTests()) {
        return opener(target);
    }
    const std::wstring wide = win32::ShellAddressText(target);
    if (wide.empty()) {
        return false;
    }
    // The default verb starts a program itself and hands an address to its handler. The file
    // is never split into a command line, and the links report their own failure, so the
    // shell's error box stays away.
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof(request);
    request.fMask = SEE_MASK_FLAG_NO_UI;
    request.lpFile = wide.c_str();
    request.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&request) != FALSE;
}

}  // namespace platform
