#include "platform/win32/window_object.h"

#include <commctrl.h>

namespace platform::win32 {

WindowObject::~WindowObject() {
    // An object that goes before its window (one the caller owns) takes itself off it.
    if (window_ == nullptr) {
        return;
    }
    if (subclassed_) {
        RemoveWindowSubclass(window_, SubclassProcedure, reinterpret_cast<UINT_PTR>(this));
    } else {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

WindowObject* WindowObject::OfOwnClassWindow(HWND window) {
    return window != nullptr
               ? reinterpret_cast<WindowObject*>(GetWindowLongPtrW(window, GWLP_USERDATA))
               : nullptr;
}

LRESULT CALLBACK WindowObject::ClassProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (auto* seed = static_cast<WindowSeed*>(created->lpCreateParams)) {
            const bool owned = seed->owned != nullptr;
            WindowObject* object = owned ? seed->owned.release() : seed->borrowed;
            if (object != nullptr) {
                object->window_ = window;
                object->ownedByWindow_ = owned;
                SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
            }
        }
    }
    WindowObject* object = OfOwnClassWindow(window);
    if (object == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return End(object, message, wParam, lParam);
    }
    return object->Message(message, wParam, lParam);
}

bool WindowObject::Attach(HWND window, std::unique_ptr<WindowObject> object) {
    object->window_ = window;
    object->subclassed_ = true;
    object->ownedByWindow_ = true;
    const auto id = reinterpret_cast<UINT_PTR>(object.get());
    if (window == nullptr || !SetWindowSubclass(window, SubclassProcedure, id,
                                                reinterpret_cast<DWORD_PTR>(object.get()))) {
        // A window of another thread cannot be subclassed.
        object->window_ = nullptr;
        return false;
    }
    (void)object.release();
    return true;
}

LRESULT CALLBACK WindowObject::SubclassProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
    auto* object = reinterpret_cast<WindowObject*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, SubclassProcedure, id);
        return End(object, message, wParam, lParam);
    }
    return object->Message(message, wParam, lParam);
}

LRESULT WindowObject::PassOn(UINT message, WPARAM wParam, LPARAM lParam) {
    return subclassed_ ? DefSubclassProc(window_, message, wParam, lParam)
                       : DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT WindowObject::End(WindowObject* object, UINT message, WPARAM wParam, LPARAM lParam) {
    object->WindowEnding();
    const LRESULT result = object->PassOn(message, wParam, lParam);
    object->window_ = nullptr;
    if (object->ownedByWindow_) {
        delete object;
    }
    return result;
}

WindowSeed WindowSeed::Owned(std::unique_ptr<WindowObject> object) {
    return WindowSeed{std::move(object), nullptr};
}

WindowSeed WindowSeed::Borrowed(WindowObject& object) {
    return WindowSeed{nullptr, &object};
}

}  // namespace platform::win32
