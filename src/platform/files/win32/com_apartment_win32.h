// COM entered as a single-threaded apartment for as long as the object lives: every thread
// that calls COM (the shell's type look-ups, its file operation and dialogs, the picture
// decoder) enters it first. Entering again where COM already is counts once more; a thread
// already in another apartment keeps it, and COM stays usable there.
#pragma once

#include <windows.h>

namespace platform::win32 {

class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Whether COM can be called on this thread now: entered here, or already there.
    bool Usable() const;

private:
    HRESULT result_;
};

}  // namespace platform::win32
