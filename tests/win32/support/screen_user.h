// Acting on this process's dialogs as a person at the screen would, from a thread of its own
// while the test's thread sits in a dialog's loop, and reading them back through the calls a
// user's tools make.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace win_test {

// A shown dialog (class "#32770") of thread `thread` (0: of any thread of this process), with
// that title unless `title` is empty, other than `except`; nullptr when none.
HWND FindDialog(DWORD thread, const std::wstring& title = {}, HWND except = nullptr);
// Every window below `window`, depth first.
std::vector<HWND> Descendants(HWND window);
// The first of them of that class ("Edit", "Button"...), nullptr when none.
HWND FirstOfClass(HWND window, const std::wstring& className);
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// Presses the dialog's button `id` as a click on it does.
void Press(HWND dialog, int id);
// Types `text` into the field as a keyboard would, character after character.
void Type(HWND field, const std::wstring& text);
// A key pressed and released on the window that has the keyboard focus.
void PressKey(HWND target, WORD key);

// Steps taken one after the other: each waits, bounded, until `ready` holds, then runs `act`.
// A step that never becomes possible is noted, and every dialog of the watched thread is
// cancelled so that the test's thread gets out of its loop.
class ScreenUser {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    // Watches the dialogs of the calling thread.
    explicit ScreenUser(std::vector<Step> steps);
    ~ScreenUser();
    ScreenUser(const ScreenUser&) = delete;
    ScreenUser& operator=(const ScreenUser&) = delete;

    // Waits for the steps to end; "" when all were taken, else which one never could be.
    std::string Outcome();
    DWORD Thread() const { return thread_; }

private:
    void Run();
    void CancelEverything();

    const DWORD thread_;
    std::vector<Step> steps_;
    std::string outcome_;
    std::thread worker_;
};

}  // namespace win_test
