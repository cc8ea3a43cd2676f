// Files dropped on a Windows list, as any program drops them: the standard file-list format
// handed to the list's drop target, the copy effect shown, one entry per dropped item; and a
// drag from one list, carried by the system's drag loop, dropped on the other.
#include <cstring>

#include "platform/filelist/win32/com_object_win32.h"
#include "win32/filelist_win32_fixture.h"

namespace {

using namespace filelist_win32_test;
using platform::EventKind;
using platform::filelist::win32::ComObject;

// Drops data on a file list through the list's own drop target, inside this process, and checks
// the effects it answers with and the events that reach the program. In the first two tests a
// made-up data object goes through DragEnter, DragOver and Drop in DropOn, with no drag loop or
// pointer involved. The target exists only once EnableFileDrop was called for the list, so that
// call has to come before the drop. The last test moves the real pointer instead and lets
// platform::DragFiles run the whole drag.
constexpr int kOtherList = 47;

// What another program's drag carries: a DROPFILES list of wide paths, or only some text.
class DraggedData : public ComObject<IDataObject> {
public:
    // With asFiles false the same paths are offered as CF_UNICODETEXT, so a refusal can only come
    // from the format, not from the content.
    explicit DraggedData(std::vector<std::wstring> paths, bool asFiles = true)
        : paths_(std::move(paths)), asFiles_(asFiles) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) {
            return DV_E_FORMATETC;
        }
        // Each path ends with a null and one more null closes the list: "a" and "b" become
        // a\0b\0\0. Without the last one a reader of the DROPFILES list would run past its end.
        std::wstring list;
        for (const std::wstring& path : paths_) {
            list += path;
            list += L'\0';
        }
        list += L'\0';
        const bool files = format->cfFormat == CF_HDROP;
        // Text starts at byte 0 of the block; a file list starts after the DROPFILES header.
        const std::size_t header = files ? sizeof(DROPFILES) : 0;
        const std::size_t bytes = list.size() * sizeof(wchar_t);
        // The zeroed block leaves the header's drop point and non-client flag at zero, so only the
        // two fields below need setting.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header + bytes);
        auto* start = static_cast<char*>(GlobalLock(block));
        if (files) {
            auto* drop = reinterpret_cast<DROPFILES*>(start);
            // pFiles is the distance in bytes from the start of the header to the first path, and
            // fWide tells the reader that the paths are UTF-16 and not ANSI.
            drop->pFiles = sizeof(DROPFILES);
            drop->fWide = TRUE;
        }
        std::memcpy(start + header, list.data(), bytes);
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        // A null pUnkForRelease hands the memory block to the caller, which frees it with
        // ReleaseStgMedium; this object keeps no pointer to it.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        // One format is offered per object. The medium is a bit test, since a caller may accept
        // several kinds at once; the aspect and index of the request are not looked at.
        const CLIPFORMAT offered = asFiles_ ? CF_HDROP : CF_UNICODETEXT;
        return format != nullptr && format->cfFormat == offered &&
                       (format->tymed & TYMED_HGLOBAL) != 0
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    std::vector<std::wstring> paths_;
    bool asFiles_;
};

// The drop target the system's drag loop finds for a window of this process.
IDropTarget* DropTargetOf(HWND window) {
    // RegisterDragDrop leaves the interface pointer in this window property. The pointer is
    // borrowed, with no reference added, so it must not be released here; it is null while the
    // window is not registered.
    return static_cast<IDropTarget*>(GetPropW(window, L"OleDropTargetInterface"));
}

// What a drop of `data` onto the list shows and does: the effect shown on entering and at the
// drop.
struct DropSeen {
    // Both start as no effect, so a list without a drop target gives the same result as one that
    // refuses.
    DWORD entering = DROPEFFECT_NONE;
    DWORD dropped = DROPEFFECT_NONE;
};

// The effect goes in as what the source allows and comes out as what the target chose, hence a
// fresh copy of `allowed` before each call. Drop is called even when DragEnter answered no effect,
// so the target must refuse at the drop as well.
DropSeen DropOn(HWND list, IDataObject* data, DWORD allowed) {
    IDropTarget* target = DropTargetOf(list);
    DropSeen seen;
    if (target == nullptr) {
        return seen;
    }
    RECT area{};
    GetWindowRect(list, &area);
    // Drop targets take screen coordinates, which is why the window rectangle is used as it is;
    // the offsets bring the point inside the list.
    const POINTL point{area.left + 20, area.top + 40};
    seen.entering = allowed;
    target->DragEnter(data, MK_LBUTTON, point, &seen.entering);
    DWORD over = allowed;
    target->DragOver(MK_LBUTTON, point, &over);
    seen.dropped = allowed;
    // The key state is 0 here because the button has been let go, while entering and moving report
    // it held.
    target->Drop(data, 0, point, &seen.dropped);
    return seen;
}

using FileListDrop = FileListFixture;

TEST_F(FileListDrop, DroppedFilesArriveOneEntryEachWithTheCopyEffect) {
    Create(tree_.Root());
    platform::EnableFileDrop(kList);
    // An accented letter, and an unpaired surrogate only Windows' UTF-16 names can hold.
    const std::vector<std::wstring> paths = {
        L"C:\\Données\\été.txt", std::wstring(L"C:\\Temp\\d") + wchar_t(0xD800) + L"x.txt",
        L"C:\\Temp\\Dossier", L"\\\\serveur\\partage\\a b.doc"};
    auto* data = new DraggedData(paths);
    const DropSeen seen = DropOn(List(), data, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    data->Release();
    EXPECT_EQ(seen.entering, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(seen.dropped, static_cast<DWORD>(DROPEFFECT_COPY));

    const auto events = TakeEvents();
    // The whole drop is one event carrying all four paths in their order, not one event per file.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::FilesDropped);
    EXPECT_EQ(events[0].source, kList);
    EXPECT_EQ(events[0].window, kWindow);
    ASSERT_EQ(events[0].droppedFiles.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Checked in both directions: the second conversion shows that the unpaired surrogate
        // comes back unchanged and was not replaced on the way.
        EXPECT_EQ(events[0].droppedFiles[i], platform::wtf8::FromWide(paths[i])) << i;
        EXPECT_EQ(platform::wtf8::ToWide(events[0].droppedFiles[i]), paths[i]) << i;
    }
}

TEST_F(FileListDrop, WhatIsNoFileListOrCannotBeCopiedIsRefused) {
    Create(tree_.Root());
    platform::EnableFileDrop(kList);
    auto* text = new DraggedData({L"C:\\Temp\\a.txt"}, false);
    const DropSeen textSeen = DropOn(List(), text, DROPEFFECT_COPY);
    text->Release();
    EXPECT_EQ(textSeen.entering, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(textSeen.dropped, static_cast<DWORD>(DROPEFFECT_NONE));

    auto* moveOnly = new DraggedData({L"C:\\Temp\\a.txt"});
    const DropSeen moveSeen = DropOn(List(), moveOnly, DROPEFFECT_MOVE);
    moveOnly->Release();
    EXPECT_EQ(moveSeen.entering, static_cast<DWORD>(DROPEFFECT_NONE))
        << "never an effect the source did not offer";
    // Drop was called on the target in both cases, and neither call may leave an event behind.
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(FileListDrop, AListTakesDropsOnlyOnceAsked) {
    Create(tree_.Root());
    EXPECT_EQ(DropTargetOf(List()), nullptr);
    platform::EnableFileDrop(kList);
    EXPECT_NE(DropTargetOf(List()), nullptr);
    platform::EnableFileDrop(kList);
    EXPECT_NE(DropTargetOf(List()), nullptr) << "asking twice changes nothing";
}

TEST_F(FileListDrop, ADragFromOneListDropsItsPathsOnTheOther) {
    Create(tree_.Root());
    Create(tree_.Root(), 0, kOtherList, 20);
    // The lists lie side by side, 0 to 300 and 320 to 620, so the point 150, 200 in the second one
    // cannot fall on the first.
    MoveWindow(List(kList), 0, 0, 300, 400, TRUE);
    MoveWindow(List(kOtherList), 320, 0, 300, 400, TRUE);
    platform::EnableFileDrop(kOtherList);
    HWND window = platform::win32::WindowHandle(kWindow);
    SetForegroundWindow(window);
    ASSERT_TRUE(win_toolkit::PumpUntil([&] { return GetForegroundWindow() == window; }));
    // The pointer rests over the other list with no button held: the drag ends there at once.
    POINT over{150, 200};
    ClientToScreen(List(kOtherList), &over);
    SetCursorPos(over.x, over.y);
    const std::vector<std::string> paths = {tree_.Path("été.txt"), tree_.Path("b.txt")};
    platform::DragFiles(paths);
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::FilesDropped);
    // Only the second list was enabled for drops, and the event must name it as its source, not
    // the list the paths belong to.
    EXPECT_EQ(events[0].source, kOtherList);
    EXPECT_EQ(events[0].droppedFiles, paths);
    DestroyWindow(List(kOtherList));
}

}  // namespace
