#include "platform/files/win32/com_apartment_win32.h"

#include <objbase.h>

namespace platform::win32 {

ComApartment::ComApartment()
    : entered_(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComApartment::~ComApartment() {
    if (entered_) {
        CoUninitialize();
    }
}

}  // namespace platform::win32
