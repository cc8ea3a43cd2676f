/*
 * Answers a request for a property of a list item with the description of its row. The item's
 * identity leads to a row number, the core supplies the row and its mark, and the cells' texts,
 * turned into UTF-8, go with both to DescribeRow.
 */
#include "platform/filelist/win32/row_reader_win32.h"

#include <array>

#include "platform/filelist/core/row_description.h"
#include "platform/filelist/win32/column_texts_win32.h"
#include "platform/files/wtf8.h"
#include "platform/win32/accessibility.h"

namespace platform::filelist::win32 {

HRESULT STDMETHODCALLTYPE RowReader::GetPropValue(const BYTE* identity, DWORD length, MSAAPROPID,
                                                  VARIANT* value, BOOL* has) {
    if (value == nullptr || has == nullptr) {
        return E_POINTER;
    }
    VariantInit(value);
    *has = FALSE;
    // The list view numbers its items from 1, its rows from 0.
    const int row = static_cast<int>(platform::win32::AccessibleChildOf(identity, length)) - 1;
    const Row* entry = core_ != nullptr ? core_->RowAt(row) : nullptr;
    const FileListMark* mark = core_ != nullptr ? core_->MarkAt(row) : nullptr;
    // After Detach both pointers are null, so a late call ends here too. S_OK with `has` still
    // FALSE means "no answer", not a failure.
    if (entry == nullptr || mark == nullptr) {
        return S_OK;
    }
    std::array<std::string, kColumnCount> cells;
    for (int column = 0; column < kColumnCount; ++column) {
        cells[static_cast<std::size_t>(column)] = wtf8::FromWide(CellText(*entry, column));
    }
    const std::wstring description = wtf8::ToWide(DescribeRow(*entry, cells, mark));
    value->vt = VT_BSTR;
    // The caller owns the string and frees it. A failed allocation gives null, and then `has`
    // stays FALSE.
    value->bstrVal = SysAllocStringLen(description.data(), static_cast<UINT>(description.size()));
    *has = value->bstrVal != nullptr ? TRUE : FALSE;
    return S_OK;
}

}  // namespace platform::filelist::win32
