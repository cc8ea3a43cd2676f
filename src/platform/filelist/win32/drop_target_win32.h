// What makes a list a drop target for file lists from any program: the standard file-list
// format (CF_HDROP) is taken, always with the copy effect; anything else is refused.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/filelist/win32/com_object_win32.h"

namespace platform::filelist::win32 {

class FileDropTarget : public ComObject<IDropTarget> {
public:
    using Dropped = std::function<void(std::vector<std::string> paths)>;

    explicit FileDropTarget(Dropped dropped) : dropped_(std::move(dropped)) {}

    // The list is going: a drop that still arrives is refused.
    void Detach() { dropped_ = nullptr; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) override;

private:
    // The copy effect when the drag carries files and its source allows a copy.
    DWORD EffectFor(DWORD allowed) const;

    Dropped dropped_;
    bool carriesFiles_ = false;
};

}  // namespace platform::filelist::win32
