// What a screen reader hears of a Windows list's marked rows: their description as the core
// writes it (the columns' texts, then the mark's), through the system's annotation of the list
// view's own accessible items. A row without a mark keeps the system's description.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include "platform/filelist/core/list_core.h"
#include "platform/filelist/win32/com_object_win32.h"

__CRT_UUID_DECL(IAccPropServer, 0x76c0dbbb, 0x15e0, 0x4e7b, 0xb6, 0x1b, 0x20, 0xee, 0xea, 0x20,
                0x01, 0xe0)

namespace platform::filelist::win32 {

class RowReader : public ComObject<IAccPropServer> {
public:
    explicit RowReader(const ListCore& core) : core_(&core) {}
    // The list is going: nothing is answered any more.
    void Detach() { core_ = nullptr; }

    HRESULT STDMETHODCALLTYPE GetPropValue(const BYTE* identity, DWORD length, MSAAPROPID property,
                                           VARIANT* value, BOOL* has) override;

private:
    const ListCore* core_;
};

}  // namespace platform::filelist::win32
