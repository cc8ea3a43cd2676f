// The owners of the system's kernel handles and COM references, one type each, for every
// Windows part of the program: the file services, the picture decoder, the toolkit layer and
// the file list. The toolkit layer's window and drawing handles build on them in
// platform/win32/handles.h.
#pragma once

#include <windows.h>

#include <wrl/client.h>

namespace platform::win32 {

// A kernel handle (file, folder, event, thread), closed when its owner goes. Empty both as
// nullptr and as INVALID_HANDLE_VALUE, since the system's calls answer a failure either way.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    void Reset(HANDLE handle = INVALID_HANDLE_VALUE) {
        if (Valid()) {
            CloseHandle(handle_);
        }
        handle_ = handle;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// One COM reference: Windows' own smart pointer, which takes the out-parameters of the COM
// calls (IID_PPV_ARGS(&pointer)). An object the program makes with one reference of its own
// is taken over with Attach, not by construction, which would add one.
template <typename Interface>
using ComPtr = Microsoft::WRL::ComPtr<Interface>;

}  // namespace platform::win32
