#include "platform/win32/accessibility.h"

#include <windows.h>

// The property identifiers are defined here, where they are used, not taken from a library.
#include <initguid.h>
#include <oleacc.h>

#include "platform/win32/control_state.h"
#include "platform/win32/handles.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"
#include "platform/windows.h"

namespace platform::win32 {
namespace {

// CLSID_AccPropServices, as the system registers it.
DEFINE_GUID(kAccPropServices, 0xb5f8350b, 0x0548, 0x48b1, 0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5,
            0xe7);

ComPtr<IAccPropServices> gServices;
// Set before the attempt, so a failed creation is not repeated on each call. COM must therefore be
// initialised on the thread before the first annotation, or none is made until
// ReleaseAccessibility clears the flag.
bool gTried = false;

IAccPropServices* Services() {
    if (!gTried) {
        gTried = true;
        CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                         reinterpret_cast<void**>(gServices.GetAddressOf()));
    }
    return gServices.Get();
}

void Annotate(HWND window, const MSAAPROPID& property, const std::string& text,
              long child = CHILDID_SELF) {
    if (IAccPropServices* services = Services()) {
        std::wstring wide = WideText(text);
        services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT),
                                 static_cast<DWORD>(child), property, wide.data());
    }
}

}  // namespace

void SetAccessibleName(HWND window, const std::string& name) {
    if (window == nullptr) {
        return;
    }
    EnsureState(window).accessibleName = name;
    Annotate(window, PROPID_ACC_NAME, name);
}

void SetAccessibleDescription(HWND window, const std::string& description) {
    if (window == nullptr) {
        return;
    }
    EnsureState(window).accessibleDescription = description;
    Annotate(window, PROPID_ACC_DESCRIPTION, description);
}

void SetAccessibleChildText(HWND window, long child, const std::string& name,
                            const std::string& description) {
    // Child numbers start at 1: 0 is CHILDID_SELF and would overwrite the texts of the window
    // itself. Unlike the window's own texts, these are not recorded in its state.
    if (window != nullptr && child > 0) {
        Annotate(window, PROPID_ACC_NAME, name, child);
        Annotate(window, PROPID_ACC_DESCRIPTION, description, child);
    }
}

void SetAccessibleRole(HWND window, long role) {
    IAccPropServices* services = Services();
    if (window == nullptr || services == nullptr) {
        return;
    }
    VARIANT value;
    VariantInit(&value);
    // A role is passed as a plain integer, which owns no memory, so the VARIANT needs no clearing
    // afterwards.
    value.vt = VT_I4;
    value.lVal = role;
    services->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE,
                          value);
}

void SetAccessibleItemDescriptions(HWND window, IAccPropServer* server) {
    IAccPropServices* services = Services();
    if (window == nullptr || services == nullptr) {
        return;
    }
    MSAAPROPID property = PROPID_ACC_DESCRIPTION;
    if (server != nullptr) {
        // For the window's client object and, through the container's scope, its items.
        services->SetHwndPropServer(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    &property, 1, server, ANNO_CONTAINER);
    } else {
        services->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property,
                                 1);
    }
}

long AccessibleChildOf(const BYTE* identity, DWORD length) {
    IAccPropServices* services = Services();
    HWND window = nullptr;
    DWORD object = 0;
    DWORD child = 0;
    if (services == nullptr ||
        FAILED(services->DecomposeHwndIdentityString(identity, length, &window, &object, &child)) ||
        object != static_cast<DWORD>(OBJID_CLIENT) || child == CHILDID_SELF) {
        return 0;
    }
    return static_cast<long>(child);
}

void ReleaseAccessibility() {
    gServices.Reset();
    gTried = false;
}

}  // namespace platform::win32

namespace platform {

void AnnounceWindow(int window, const std::string& message) {
    HWND top = win32::WindowHandle(window);
    if (top == nullptr) {
        return;
    }
    // Read as one sentence: the line ends of the message are only spaces to a reader.
    std::string spoken;
    // Runs of white space shrink to one space and leading ones vanish: "Fini.\r\n\r\n2 fichiers\n"
    // becomes "Fini. 2 fichiers" once the end is trimmed. Going byte by byte leaves UTF-8 letters
    // whole, since their bytes never equal these four characters.
    for (char c : message) {
        const bool space = c == '\r' || c == '\n' || c == ' ' || c == '\t';
        if (!space || (!spoken.empty() && spoken.back() != ' ')) {
            spoken += space ? ' ' : c;
        }
    }
    while (!spoken.empty() && spoken.back() == ' ') {
        spoken.pop_back();
    }
    win32::SetAccessibleRole(top, ROLE_SYSTEM_ALERT);
    win32::SetAccessibleName(top, spoken);
    win32::SetAccessibleDescription(top, spoken);
    // Sent last, and for the same client object that was annotated, so a reader that reacts to the
    // event finds the new role and text already in place.
    NotifyWinEvent(EVENT_SYSTEM_ALERT, top, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace platform
