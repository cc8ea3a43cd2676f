/*
 * Ties COM's per-thread count to an object, which must therefore be destroyed on the thread that
 * created it.
 */
#include "platform/files/win32/com_apartment_win32.h"

#include <objbase.h>

namespace platform::win32 {

ComApartment::ComApartment()
    : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}

ComApartment::~ComApartment() {
    // A failed entry added no count, so there is none to give back.
    if (SUCCEEDED(result_)) {
        CoUninitialize();
    }
}

bool ComApartment::Usable() const {
    return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE;
}

}  // namespace platform::win32
