/*
 * Answers OLE's drag calls for a list and passes dropped paths to its callback. DragEnter asks
 * once whether the data holds files and DragOver reuses that answer, while Drop asks again. After
 * Detach the callback is empty, so the effect is none and no data is read.
 */
#include "platform/filelist/win32/drop_target_win32.h"

#include <shellapi.h>

#include "platform/filelist/win32/file_drop_win32.h"

namespace platform::filelist::win32 {
namespace {

FORMATETC FileListFormat() {
    return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool CarriesFiles(IDataObject* data) {
    FORMATETC format = FileListFormat();
    return data != nullptr && data->QueryGetData(&format) == S_OK;
}

}  // namespace

DWORD FileDropTarget::EffectFor(DWORD allowed) const {
    // Shown as a copy whatever the program then does with the files, and never an effect the
    // source did not offer.
    return carriesFiles_ && dropped_ && (allowed & DROPEFFECT_COPY) != 0 ? DROPEFFECT_COPY
                                                                         : DROPEFFECT_NONE;
}

HRESULT FileDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    carriesFiles_ = CarriesFiles(data);
    *effect = EffectFor(*effect);
    return S_OK;
}

HRESULT FileDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
    *effect = EffectFor(*effect);
    return S_OK;
}

HRESULT FileDropTarget::DragLeave() {
    carriesFiles_ = false;
    return S_OK;
}

HRESULT FileDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    carriesFiles_ = CarriesFiles(data);
    *effect = EffectFor(*effect);
    // Cleared only after EffectFor has used it, so that the next drag starts afresh.
    carriesFiles_ = false;
    if (*effect == DROPEFFECT_NONE) {
        return S_OK;
    }
    FORMATETC format = FileListFormat();
    STGMEDIUM medium{};
    // A copy effect implies that data is not null, since CarriesFiles checked it.
    if (data->GetData(&format, &medium) != S_OK) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    std::vector<std::string> paths = ReadFileDrop(static_cast<HDROP>(medium.hGlobal));
    // Freed only once the paths are copied out, because the HDROP is the medium's own memory.
    ReleaseStgMedium(&medium);
    if (paths.empty()) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    dropped_(std::move(paths));
    return S_OK;
}

}  // namespace platform::filelist::win32
