// Inside the Win32 toolkit layer: the window behind a numbered top-level window. Its close box
// becomes a CloseRequest event and closes nothing; its size changes run the bound procedure
// directly, whichever loop is waiting; it keeps its minimum client size and its focus.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/win32/handles.h"
#include "platform/win32/window_object.h"

namespace platform::win32 {

// The window's object for as long as it is open; the table of numbered windows owns it.
class TopWindow : public WindowObject {
public:
    // Opens the window with that client size, hidden, owned by `owner` when there is one;
    // nullptr when the system refuses.
    static std::unique_ptr<TopWindow> Create(int number, int clientWidth, int clientHeight,
                                             const std::wstring& title, unsigned flags,
                                             HWND owner = nullptr);
    // The object behind `window` when it is a top-level window of the layer, otherwise nullptr.
    static TopWindow* FromHandle(HWND window);
    ~TopWindow() override;
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    HWND Handle() const { return Window(); }
    int Number() const { return number_; }

    void BindSizeProcedure(void (*procedure)()) { sizeProcedure_ = procedure; }
    void SetIgnoresClose(bool ignore) { ignoresClose_ = ignore; }
    void SetMinimumClientSize(int width, int height);
    // The outer size that gives this client size with the window's own frame.
    SIZE OuterSizeFor(int clientWidth, int clientHeight) const;

    void SetDeliveredStrokes(std::vector<KeyStroke> strokes) { strokes_ = std::move(strokes); }
    bool Delivers(const KeyStroke& stroke) const;

    // The tooltip window of the window's controls, made on first use.
    HWND ToolTips();

private:
    TopWindow(int number, unsigned flags) : number_(number), flags_(flags) {}
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
    void WindowEnding() override;
    void FollowSize(int width, int height);
    void RequestClose();
    void FillMinMaxInfo(MINMAXINFO& info) const;
    void Activated(WPARAM state);

    int number_;
    unsigned flags_;
    void (*sizeProcedure_)() = nullptr;
    bool ignoresClose_ = false;
    int minimumWidth_ = 0;
    int minimumHeight_ = 0;
    std::vector<KeyStroke> strokes_;
    // The control that had the focus when the window was last deactivated; it gets it back.
    HWND savedFocus_ = nullptr;
    UniqueWindow toolTips_;
    // Last, so that the window goes first, while everything it may still ask for is there.
    UniqueWindow owned_;
};

}  // namespace platform::win32
