// COM entered as a single-threaded apartment for as long as the object lives: every thread
// that calls the shell (its type look-ups, its file operation) enters it first. Entering again
// where COM already is counts once more; a thread already in another apartment keeps it.
#pragma once

namespace platform::win32 {

class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool entered_;
};

}  // namespace platform::win32
