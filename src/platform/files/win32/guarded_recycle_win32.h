// The recycle bin for a live item that must never be deleted instead (the one a restore
// replaces). The shell's file operation announces each item to a progress sink before it
// deletes it, saying whether it will recycle it; this sink lets it go on only then, and learns
// afterwards whether the bin holds the item. Where the bin cannot take the item (too big, full,
// turned off), the shell announces a delete for good: the sink refuses it and the item stays
// where it was, for its caller to set it aside.
#pragma once

#include <windows.h>
// shobjidl.h needs the types of windows.h.
#include <shobjidl.h>

#include <string>

namespace platform::win32 {

// The sink of one operation on one item, made with `new` and freed by its last Release (the
// shell may keep a reference as long as it likes). Called on the operation's thread only.
class RecycleOnlySink final : public IFileOperationProgressSink {
public:
    RecycleOnlySink() = default;
    RecycleOnlySink(const RecycleOnlySink&) = delete;
    RecycleOnlySink& operator=(const RecycleOnlySink&) = delete;

    // The item went to the bin: the shell's delete succeeded and named its new place there.
    bool Recycled() const { return recycled_ && !refused_ && !otherwise_; }
    // The shell announced a delete for good, which was refused.
    bool Refused() const { return refused_; }

    // S_OK when `flags` say the shell will recycle the item (TSF_DELETE_RECYCLE_IF_POSSIBLE);
    // otherwise it would delete it for good, and the refusal cancels that delete and every one
    // after it in the operation.
    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem* item) override;
    // `inBin` is the item's new place in the bin, null when the item was deleted for good.
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD flags, IShellItem* item, HRESULT result,
                                             IShellItem* inBin) override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT,
                                             IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                          IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

private:
    ~RecycleOnlySink() = default;

    LONG references_ = 1;
    bool recycled_ = false;
    bool refused_ = false;
    bool otherwise_ = false;  // an item failed, or went without a place in the bin
};

// Sends the item at `path` (a full path without the "\\?\" prefix: the shell parses it) to the
// recycle bin of its volume, with no question, no progress and no error window; 0 once the
// shell says the bin holds it. Otherwise a Windows error, and the item is where it was: the
// shell was never let delete it for good.
DWORD RecycleOnly(const std::wstring& path);

}  // namespace platform::win32
