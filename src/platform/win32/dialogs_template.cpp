/*
 * Builds a dialog template in memory, word by word, in the layout the system reads. The
 * constructor writes the header and each AddItem appends one control and raises the header's item
 * count. Put makes room and the other writers go through it, so words_ is the length at all times.
 */
#include "platform/win32/dialogs_template.h"

namespace platform::win32 {
namespace {

constexpr WORD kFontPoints = 8;
constexpr wchar_t kFontFace[] = L"MS Shell Dlg";

}  // namespace

DialogTemplate::DialogTemplate(DWORD style, DWORD extendedStyle, const std::wstring& title,
                               short width, short height) {
    PutDword(style | DS_SETFONT | DS_SHELLFONT);
    PutDword(extendedStyle);
    // Two double words come before the count, so this is 4. An index stays valid when the storage
    // grows and moves; a pointer would not.
    countAt_ = words_;
    Put(0);  // items
    for (const short value : {short{0}, short{0}, width, height}) {
        Put(static_cast<WORD>(value));
    }
    Put(0);  // no menu
    Put(0);  // the dialog class
    PutText(title);
    // The system expects size and face here only because DS_SETFONT is in the style.
    Put(kFontPoints);
    PutText(kFontFace);
}

void DialogTemplate::AddItem(WORD controlClass, WORD id, DWORD style, short x, short y, short width,
                             short height, const std::wstring& text) {
    // Each item has to start on a double word boundary, and the text before it may end on an odd
    // word.
    AlignToDword();
    PutDword(style | WS_CHILD | WS_VISIBLE);
    PutDword(0);
    for (const short value : {x, y, width, height}) {
        Put(static_cast<WORD>(value));
    }
    Put(id);
    // 0xFFFF says that a predefined class number follows instead of a class name.
    Put(0xFFFF);
    Put(controlClass);
    PutText(text);
    Put(0);  // no creation data
    auto* words = reinterpret_cast<WORD*>(storage_.data());
    ++words[countAt_];
}

const DLGTEMPLATE* DialogTemplate::Get() const {
    return reinterpret_cast<const DLGTEMPLATE*>(storage_.data());
}

void DialogTemplate::Put(WORD value) {
    // One element holds two words, so an even count means that all are full: the third word, at
    // words_ 2, adds the second element.
    if (words_ % 2 == 0) {
        storage_.push_back(0);
    }
    reinterpret_cast<WORD*>(storage_.data())[words_++] = value;
}

void DialogTemplate::PutText(const std::wstring& text) {
    for (const wchar_t unit : text) {
        Put(static_cast<WORD>(unit));
    }
    Put(0);
}

void DialogTemplate::PutDword(DWORD value) {
    Put(LOWORD(value));
    Put(HIWORD(value));
}

void DialogTemplate::AlignToDword() {
    if (words_ % 2 != 0) {
        Put(0);
    }
}

}  // namespace platform::win32
