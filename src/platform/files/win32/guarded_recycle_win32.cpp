#include "platform/files/win32/guarded_recycle_win32.h"

// FOF_ flags.
#include <shellapi.h>
#include <shlobj.h>

#include <new>

#include "platform/files/win32/com_apartment_win32.h"
#include "platform/files/win32/handles_win32.h"
#include "platform/files/win32/shell_owner_win32.h"

namespace platform::win32 {
namespace {

// To the bin, with no progress and no error window. FOF_NOCONFIRMATION: the user chose the
// replacement in the restore's preview; it would answer "yes" to a delete for good as well,
// which the sink refuses before it starts. Not FOF_WANTNUKEWARNING: its question ("... ne peut
// être envoyé dans la corbeille. Souhaitez-vous plutôt le supprimer ?") has "Oui" for default,
// and one Enter would delete a live file for good.
constexpr DWORD kFlags = FOFX_RECYCLEONDELETE | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;

// What the sink answers to a delete for good: the shell's copy engine takes a cancelled
// operation as the user's choice and says nothing about it.
constexpr HRESULT kRefused = HRESULT_FROM_WIN32(ERROR_CANCELLED);

}  // namespace

HRESULT RecycleOnlySink::PreDeleteItem(DWORD flags, IShellItem*) {
    if ((flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) != 0) {
        return S_OK;
    }
    refused_ = true;
    return kRefused;
}

HRESULT RecycleOnlySink::PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem* inBin) {
    if (SUCCEEDED(result) && inBin != nullptr) {
        recycled_ = true;
    } else {
        otherwise_ = true;
    }
    return S_OK;
}

ULONG RecycleOnlySink::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG RecycleOnlySink::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT RecycleOnlySink::QueryInterface(REFIID interfaceId, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (interfaceId == IID_IUnknown || interfaceId == IID_IFileOperationProgressSink) {
        *object = static_cast<IFileOperationProgressSink*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

DWORD RecycleOnly(const std::wstring& path) {
    // The file operation is an apartment object; the restore's helpers have no apartment yet.
    const ComApartment com;
    ComPtr<IFileOperation> operation;
    // Where the shell has no such operation, or (Wine 8) creates one that answers E_NOTIMPL to
    // every method, PerformOperations included, nothing is sent anywhere: the caller sets the
    // item aside. Never SHFileOperationW instead: with no sink it deletes for good wherever the
    // bin refuses an item, or asks the user whether to.
    if (FAILED(
            CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&operation))) ||
        FAILED(operation->SetOperationFlags(kFlags))) {
        return ERROR_NOT_SUPPORTED;
    }
    // Whatever the shell might still show belongs to the window the program shows meanwhile.
    if (const HWND owner = ShellRequestOwner()) {
        operation->SetOwnerWindow(owner);
    }
    ComPtr<IShellItem> item;
    HRESULT result = SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(&item));
    ComPtr<RecycleOnlySink> sink;
    sink.Attach(new (std::nothrow) RecycleOnlySink);
    if (!sink) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (SUCCEEDED(result)) {
        result = operation->DeleteItem(item.Get(), sink.Get());
    }
    if (SUCCEEDED(result)) {
        result = operation->PerformOperations();
    }
    if (sink->Recycled()) {
        return 0;
    }
    if (sink->Refused()) {
        return ERROR_CANCELLED;
    }
    return FAILED(result) && HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                                        : ERROR_GEN_FAILURE;
}

}  // namespace platform::win32
