// Inside the Win32 toolkit layer: what screen readers are told about windows and controls, as
// annotations of the system's own accessible objects (no accessible objects of the layer's).
#pragma once

#include <windows.h>

#include <string>

struct IAccPropServer;

namespace platform::win32 {

void SetAccessibleName(HWND window, const std::string& name);
void SetAccessibleDescription(HWND window, const std::string& description);
// Name and description of one of the window's own items (a toolbar's button), by its child
// number as readers count them (from 1).
void SetAccessibleChildText(HWND window, long child, const std::string& name,
                            const std::string& description);
// One of the system's ROLE_SYSTEM_* values.
void SetAccessibleRole(HWND window, long role);
// Lets `server` answer for the description of each of the window's own items (a list view's
// rows), where it has one; nullptr gives the items back their own.
void SetAccessibleItemDescriptions(HWND window, IAccPropServer* server);
// The child number (from 1) of the item an annotation server is asked about; 0 for the window
// itself or an identity of another kind.
long AccessibleChildOf(const BYTE* identity, DWORD length);

// Ends the annotation service before the apartment ends (EndToolkit).
void ReleaseAccessibility();

}  // namespace platform::win32
