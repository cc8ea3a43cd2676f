// Text and paths as the wide-character Windows calls take them, and back to the program's UTF-8:
// the Windows side's one conversion (over files/wtf8.h, lossless for every name the system
// can hold).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace platform::win32 {

// The program's UTF-8 (WTF-8) text as UTF-16, character for character: what a control shows,
// an address, a pattern.
std::wstring WideText(std::string_view text);
// The program's UTF-8 (WTF-8) path as UTF-16, with backslashes only.
std::wstring WidePath(std::string_view path);
// A name or path from the system in the program's UTF-8 (WTF-8).
std::string Utf8(std::wstring_view wide);

// Without trailing separators, except for a drive root such as "C:\".
std::wstring WithoutTrailingSeparator(std::wstring path);

// Fully qualified: "X:\..." or a "\\server\share\..." path.
bool IsFullyQualified(std::wstring_view path);

// The full, normalised path in the "\\?\" form, which takes paths longer than MAX_PATH; ""
// for "" and for a path relative to a drive's working folder ("C:name"); "C:" is "C:\".
// Trailing separators are dropped except for a drive root. The shell's own calls
// (SHFileOperationW, ShellExecuteW) do not take this form.
std::wstring ExtendedPath(std::string_view path);
std::wstring ExtendedPath(std::wstring path);

// The form the shell and the program know: "\\?\C:\..." as "C:\...", "\\?\UNC\server\..." as
// "\\server\...".
std::wstring PlainPath(std::wstring_view path);

// `child` appended to the folder `folder` (which may or may not end with a backslash).
std::wstring Join(const std::wstring& folder, std::wstring_view child);

// The folder part of a path (without its trailing separator), "" when there is none.
std::wstring ParentOf(const std::wstring& path);

// True when `path` is the root of a volume: a drive root, a share root or a mounted folder.
bool IsVolumeRoot(const std::wstring& path);

}  // namespace platform::win32
