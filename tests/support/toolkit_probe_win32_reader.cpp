// The toolkit probe on Win32, as a screen reader sees the windows: the system's accessible
// objects (MSAA), each role by the name the tests use for it.
#include <windows.h>
// After windows.h, which they need.
#include <oleacc.h>
#include <wrl/client.h>

#include <algorithm>
#include <iterator>

#include "platform/win32/layer.h"
#include "support/toolkit_probe.h"

namespace testing_support {
namespace {

using Microsoft::WRL::ComPtr;

struct RoleName {
    long role;
    const char* name;
};

// The system's roles under the names of the toolkit-neutral vocabulary the tests speak.
constexpr RoleName kRoleNames[] = {
    {ROLE_SYSTEM_TITLEBAR, "TitleBar"},
    {ROLE_SYSTEM_MENUBAR, "MenuBar"},
    {ROLE_SYSTEM_SCROLLBAR, "ScrollBar"},
    {ROLE_SYSTEM_GRIP, "Grip"},
    {ROLE_SYSTEM_ALERT, "AlertMessage"},
    {ROLE_SYSTEM_WINDOW, "Window"},
    {ROLE_SYSTEM_CLIENT, "Client"},
    {ROLE_SYSTEM_MENUPOPUP, "PopupMenu"},
    {ROLE_SYSTEM_MENUITEM, "MenuItem"},
    {ROLE_SYSTEM_TOOLTIP, "ToolTip"},
    {ROLE_SYSTEM_PANE, "Pane"},
    {ROLE_SYSTEM_DIALOG, "Dialog"},
    {ROLE_SYSTEM_GROUPING, "Grouping"},
    {ROLE_SYSTEM_SEPARATOR, "Separator"},
    {ROLE_SYSTEM_TOOLBAR, "ToolBar"},
    {ROLE_SYSTEM_STATUSBAR, "StatusBar"},
    {ROLE_SYSTEM_TABLE, "Table"},
    {ROLE_SYSTEM_COLUMNHEADER, "ColumnHeader"},
    {ROLE_SYSTEM_ROWHEADER, "RowHeader"},
    {ROLE_SYSTEM_ROW, "Row"},
    {ROLE_SYSTEM_CELL, "Cell"},
    {ROLE_SYSTEM_LINK, "Link"},
    {ROLE_SYSTEM_LIST, "List"},
    {ROLE_SYSTEM_LISTITEM, "ListItem"},
    {ROLE_SYSTEM_OUTLINE, "Tree"},
    {ROLE_SYSTEM_OUTLINEITEM, "TreeItem"},
    {ROLE_SYSTEM_GRAPHIC, "Graphic"},
    {ROLE_SYSTEM_STATICTEXT, "StaticText"},
    {ROLE_SYSTEM_TEXT, "EditableText"},
    {ROLE_SYSTEM_PUSHBUTTON, "Button"},
    {ROLE_SYSTEM_CHECKBUTTON, "CheckBox"},
    {ROLE_SYSTEM_RADIOBUTTON, "RadioButton"},
    {ROLE_SYSTEM_PROGRESSBAR, "ProgressBar"},
    {ROLE_SYSTEM_BUTTONDROPDOWN, "ButtonDropDown"},
    {ROLE_SYSTEM_BUTTONMENU, "ButtonMenu"},
};

// Names the object itself, not one of its elements, in calls that take a child id. A VT_I4 variant
// owns nothing, so it can be copied and dropped without VariantClear.
VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

VARIANT Element(long id) {
    VARIANT element = Self();
    element.lVal = id;
    return element;
}

// The member pointer lets one function serve both get_accName and get_accDescription. A failed
// call or a null string gives "", so callers cannot tell a missing text from an empty one.
std::string Text(HRESULT (IAccessible::*read)(VARIANT, BSTR*), IAccessible& object, VARIANT which) {
    BSTR text = nullptr;
    std::string out;
    if (SUCCEEDED((object.*read)(which, &text)) && text != nullptr) {
        // The length comes from the BSTR itself, so a null character inside the text does not cut
        // it short.
        out = platform::win32::Utf8({text, SysStringLen(text)});
    }
    // The caller owns the returned string; SysFreeString accepts null, so the failure path needs
    // no test of its own.
    SysFreeString(text);
    return out;
}

// Gives "" when the call fails or the role does not come as a number, since an object may also
// answer with a string.
std::string RoleOf(IAccessible& object, VARIANT which) {
    VARIANT role;
    VariantInit(&role);
    std::string name;
    if (SUCCEEDED(object.get_accRole(which, &role)) && role.vt == VT_I4) {
        const auto* known = std::find_if(std::begin(kRoleNames), std::end(kRoleNames),
                                         [&](const RoleName& r) { return r.role == role.lVal; });
        // A role outside the table keeps its number as text: ROLE_SYSTEM_SLIDER is not listed and
        // comes out as "51".
        name = known != std::end(kRoleNames) ? known->name : std::to_string(role.lVal);
    }
    // Needed for a role that came as a string, which the variant then owns.
    VariantClear(&role);
    return name;
}

// The control id is passed in because an element has no window of its own to ask; it takes the id
// of the window it belongs to.
AccessibleNode NodeOf(IAccessible& object, VARIANT which, int control, int depth) {
    return {RoleOf(object, which), Text(&IAccessible::get_accName, object, which),
            Text(&IAccessible::get_accDescription, object, which), control, depth};
}

// The object's children: objects of their own, or elements the object answers for.
template <typename Visit>
void ForEachChild(IAccessible& object, Visit visit) {
    long count = 0;
    if (FAILED(object.get_accChildCount(&count)) || count <= 0) {
        return;
    }
    // The variants start zeroed, which is VT_EMPTY.
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long obtained = 0;
    // May succeed with fewer children than asked for, so the loop below is bounded by `obtained`
    // and not by `count`.
    if (FAILED(AccessibleChildren(&object, 0, count, children.data(), &obtained))) {
        return;
    }
    for (long i = 0; i < obtained; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        ComPtr<IAccessible> own;
        if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
            // This adds a reference that `own` releases, apart from the one the variant holds. For
            // a plain element, or when the query fails, `own` stays null and the visitor sees
            // that.
            child.pdispVal->QueryInterface(IID_PPV_ARGS(&own));
        }
        // Both arguments are valid only during the call: the variant is cleared right after it, so
        // a visitor must not keep them.
        visit(own.Get(), child);
        VariantClear(&child);
    }
}

// Null stands for every failure here: no window, or no object for that part. The OBJID constants
// are negative longs, and the cast keeps their bit pattern.
ComPtr<IAccessible> ObjectOf(HWND window, long part) {
    ComPtr<IAccessible> object;
    if (window != nullptr) {
        AccessibleObjectFromWindow(window, static_cast<DWORD>(part), IID_PPV_ARGS(&object));
    }
    return object;
}

// Window by window, as the system's client objects describe them (each window's own object
// answers for its client area; its elements, such as a list's rows, are children of it), the
// windows inside it after its elements.
void Walk(HWND window, int depth, std::vector<AccessibleNode>& nodes) {
    ComPtr<IAccessible> object = ObjectOf(window, OBJID_CLIENT);
    const int control = platform::win32::ControlIdOf(window);
    // A window without an object adds no node, but the windows inside it are still walked below.
    if (object) {
        AccessibleNode node = NodeOf(*object.Get(), Self(), control, depth);
        // The top window is described by its client object too, so the role that object reports is
        // replaced.
        if (depth == 0) {
            node.role = "Window";
        }
        nodes.push_back(node);
        ForEachChild(*object.Get(), [&](IAccessible*, const VARIANT& child) {
            // Only elements known by number are taken here; children that are objects are passed
            // over, and child windows are reached by the loop below.
            if (child.vt == VT_I4) {
                nodes.push_back(NodeOf(*object.Get(), Element(child.lVal), control, depth + 1));
            }
        });
    }
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // A hidden window is left out together with everything inside it.
        if (IsWindowVisible(child)) {
            Walk(child, depth + 1, nodes);
        }
    }
}

}  // namespace

std::vector<AccessibleNode> AccessibleTreeOf(int window) {
    std::vector<AccessibleNode> nodes;
    if (HWND top = platform::win32::WindowHandle(window)) {
        Walk(top, 0, nodes);
    }
    return nodes;
}

std::vector<AccessibleItem> AccessibleItemsOf(int list) {
    std::vector<AccessibleItem> items;
    ComPtr<IAccessible> shown = ObjectOf(platform::win32::ControlHandle(list), OBJID_CLIENT);
    if (!shown) {
        return items;
    }
    int row = 0;
    ForEachChild(*shown.Get(), [&](IAccessible* own, const VARIANT& child) {
        // A child with an object of its own is asked about itself; any other is asked for through
        // the list, by the id in its variant. Rows are numbered from 0 in the order visited.
        IAccessible& object = own != nullptr ? *own : *shown.Get();
        const VARIANT which = own != nullptr ? Self() : child;
        items.push_back({row++, 0, Text(&IAccessible::get_accName, object, which),
                         Text(&IAccessible::get_accDescription, object, which)});
    });
    return items;
}

// True means that the object accepted the default action, not that the action had its effect. A
// control without a window or an object gives false.
bool PressAsReader(int control) {
    ComPtr<IAccessible> object = ObjectOf(platform::win32::ControlHandle(control), OBJID_CLIENT);
    return object && SUCCEEDED(object->accDoDefaultAction(Self()));
}

bool ReadersSeeTheToolkit() {
    // Wine's own library says it is there.
    HMODULE system = GetModuleHandleW(L"ntdll.dll");
    // False under Wine, whose ntdll exports this function. GetModuleHandleW adds no reference, so
    // there is nothing to release.
    return system == nullptr || GetProcAddress(system, "wine_get_version") == nullptr;
}

}  // namespace testing_support
