// Inside the Win32 toolkit layer: the one way a window reaches an object of the layer's own
// (a link's hover state, a splitter's ratio, a top-level window, a control's state, a file
// list) and lets it go when it ends, so that no window procedure keeps GWLP_USERDATA or a
// subclass by hand.
//
// A window of one of the layer's own classes takes its object as it is made: its class is
// registered with WindowObject::ClassProcedure, and its creation parameter is a WindowSeed. The
// object is kept in GWLP_USERDATA from WM_NCCREATE on, set there once. A window of the
// system's classes (an edit field, a list view) takes one through WindowObject::Subclass, as
// the subclass's reference data. Either way the object sees each message of its window (from
// WM_NCCREATE on, for the layer's own classes) before the class does, hears WM_NCDESTROY last
// (WindowEnding), and is freed then when the window owns it.
#pragma once

#include <windows.h>

#include <memory>

namespace platform::win32 {

class WindowObject {
public:
    WindowObject() = default;
    virtual ~WindowObject();
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // The window the object is on; nullptr before it is put on one and after the window ended.
    HWND Window() const { return window_; }

    // The window procedure of the layer's own classes.
    static LRESULT CALLBACK ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The object of a window of one of the layer's own classes, nullptr when it has none yet;
    // only for a window whose class the caller knows (other windows keep their own user data).
    static WindowObject* OfOwnClassWindow(HWND window);

    // Puts `object` on `window`, a window of the system's classes, which owns it from now on.
    // Returns the object, or nullptr (the object freed) when the window cannot take it.
    template <typename Object>
    static Object* Subclass(HWND window, std::unique_ptr<Object> object) {
        Object* taken = object.get();
        return Attach(window, std::move(object)) ? taken : nullptr;
    }

protected:
    // Answers one message of the window; what it does not answer, it hands to PassOn.
    virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) {
        return PassOn(message, wParam, lParam);
    }
    // The window's own handling of a message: its class's (a subclassed window) or the
    // system's default (a window of the layer's own classes).
    LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam);
    // The window is ending (WM_NCDESTROY, its last message); an object it owns is freed next.
    virtual void WindowEnding() {}

private:
    friend struct WindowSeed;
    static bool Attach(HWND window, std::unique_ptr<WindowObject> object);
    static LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR id, DWORD_PTR data);
    // Both kinds end the same way: WindowEnding, the window's own handling, then free.
    static LRESULT End(WindowObject* object, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    bool subclassed_ = false;
    bool ownedByWindow_ = false;
};

// The creation parameter of a window of the layer's own classes (CreateWindowExW's last
// argument): the object it takes at WM_NCCREATE. An object the window was to own but never took
// (its creation failed first) goes with the seed.
struct WindowSeed {
    // The window owns the object, and frees it when it ends.
    static WindowSeed Owned(std::unique_ptr<WindowObject> object);
    // The object is the caller's, and outlives the window or ends it first.
    static WindowSeed Borrowed(WindowObject& object);

    std::unique_ptr<WindowObject> owned;
    WindowObject* borrowed = nullptr;
};

}  // namespace platform::win32
