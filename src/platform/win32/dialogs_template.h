// A dialog described in memory, as a resource script would describe it: a DLGTEMPLATE and its
// items, in dialog units, for DialogBoxIndirectParamW.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform::win32 {

class DialogTemplate {
public:
    // The standard dialog font ("MS Shell Dlg", 8 points) is part of every template.
    DialogTemplate(DWORD style, DWORD extendedStyle, const std::wstring& title, short width,
                   short height);

    // `controlClass` is one of the predefined classes (0x0080 button, 0x0081 edit, 0x0082
    // static).
    void AddItem(WORD controlClass, WORD id, DWORD style, short x, short y, short width,
                 short height, const std::wstring& text = {});

    // Ready for DialogBoxIndirectParamW while this object lives.
    const DLGTEMPLATE* Get() const;

private:
    void Put(WORD value);
    void PutText(const std::wstring& text);
    void PutDword(DWORD value);
    void AlignToDword();

    // DWORDs keep the start aligned as the dialog manager needs it.
    std::vector<DWORD> storage_;
    std::size_t words_ = 0;
    std::size_t countAt_ = 0;  // the template's item count, in words
};

inline constexpr WORD kButtonClass = 0x0080;
inline constexpr WORD kEditClass = 0x0081;
inline constexpr WORD kStaticClass = 0x0082;

}  // namespace platform::win32
