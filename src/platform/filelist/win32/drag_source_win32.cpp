// A file drag from a list to any program: the paths in the standard file-list format, the copy
// effect only, carried by the system's drag loop until the user drops or cancels.
#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include "platform/filelist.h"
#include "platform/filelist/win32/com_object_win32.h"
#include "platform/filelist/win32/file_drop_win32.h"
#include "platform/win32/handles.h"

namespace platform {
namespace {

using filelist::win32::ComObject;
using filelist::win32::MakeFileDrop;

FORMATETC FileListFormat() {
    return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool IsFileList(const FORMATETC* format) {
    return format != nullptr && format->cfFormat == CF_HDROP &&
           (format->tymed & TYMED_HGLOBAL) != 0 && format->dwAspect == DVASPECT_CONTENT;
}

// The dragged paths, handed out afresh to each reader.
class FileListData : public ComObject<IDataObject> {
public:
    explicit FileListData(std::vector<std::string> paths) : paths_(std::move(paths)) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (medium == nullptr) {
            return E_POINTER;
        }
        if (!IsFileList(format)) {
            return DV_E_FORMATETC;
        }
        HGLOBAL block = MakeFileDrop(paths_);
        if (block == nullptr) {
            return E_OUTOFMEMORY;
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return IsFileList(format) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out != nullptr) {
            out->ptd = nullptr;
        }
        return DATA_S_SAMEFORMATETC;
    }
    // Targets may leave notes on the data (what they did); the drag has no use for them.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (direction != DATADIR_GET) {
            return E_NOTIMPL;
        }
        FORMATETC format = FileListFormat();
        return SHCreateStdEnumFmtEtc(1, &format, formats);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    const std::vector<std::string> paths_;
};

// Drops when the mouse button that drags is let go, cancels on Escape.
class DragSource : public ComObject<IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) {
            return DRAGDROP_S_CANCEL;
        }
        return (keys & (MK_LBUTTON | MK_RBUTTON)) == 0 ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

void DragFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    win32::ComPtr<FileListData> data;
    data.Attach(new FileListData(paths));
    win32::ComPtr<DragSource> source;
    source.Attach(new DragSource);
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect);
}

}  // namespace platform
