/*
 * Gives a row a number that stands for a type name and a system icon index, and turns that number
 * back into either. Extensions and drives are keys into one table that the lists share, guarded by
 * mutex_, while the shell is asked with the lock released. Entries are added or overwritten in
 * place but not removed here, so a number handed out stays valid. Once the table is full, new keys
 * get kUncached, and name and icon are asked for again from the file name.
 */
#include "platform/filelist/win32/shell_types_win32.h"

#include <shellapi.h>

#include "platform/filelist/win32/drive_roots_win32.h"
#include "platform/files/wtf8.h"

namespace platform::filelist::win32 {
namespace {

// Windows takes everything from the name's last dot as its extension, a leading dot included.
std::wstring ExtensionKey(std::string_view name) {
    const auto dot = name.rfind('.');
    // No dot, or a dot at the very end, gives an empty key: "README" and "notes." both count as
    // plain files, while "a.TXT" gives ".txt".
    if (dot == std::string_view::npos || dot + 1 == name.size()) {
        return {};
    }
    std::wstring extension = wtf8::ToWide(name.substr(dot));
    // Source and target are the same buffer, which lower-casing permits since the length stays the
    // same. The invariant locale keeps the keys independent of the user's language.
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, extension.data(),
                  static_cast<int>(extension.size()), extension.data(),
                  static_cast<int>(extension.size()), nullptr, nullptr, 0);
    return extension;
}

// The call returns the image list itself, which belongs to the system: callers must not destroy
// it. The name "x" is a placeholder, as the attributes stand in for a real file.
HIMAGELIST SystemImages(UINT size) {
    SHFILEINFOW info{};
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"x", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | size));
}

SHSTOCKICONID StockIconOf(DriveKind kind) {
    switch (kind) {
        case DriveKind::Removable:
            return SIID_DRIVEREMOVE;
        case DriveKind::Network:
            return SIID_DRIVENET;
        case DriveKind::Optical:
            return SIID_DRIVECD;
        case DriveKind::Memory:
            return SIID_DRIVERAM;
        case DriveKind::Fixed:
            return SIID_DRIVEFIXED;
        default:
            return SIID_DRIVEUNKNOWN;
    }
}

}  // namespace

ShellTypes& ShellTypes::Shared() {
    // Built on the first call; the language makes other threads wait until the constructor is
    // done, so the constructor needs no lock.
    static ShellTypes types;
    return types;
}

ShellTypes::ShellTypes() {
    // The fixed kinds take the indices up to kPlainFile and have no entry in byKey_; kinds learned
    // later are numbered after them.
    kinds_.resize(kPlainFile + 1);
    kinds_[kFolder] = AskAboutFile(L"x", FILE_ATTRIBUTE_DIRECTORY);
    // The ".." row is no folder of its own: it wears the folder icon without a type.
    kinds_[kParent].icon = kinds_[kFolder].icon;
    kinds_[kPlainFile] = AskAboutFile(L"x", FILE_ATTRIBUTE_NORMAL);
}

ShellTypes::Kind ShellTypes::AskAboutFile(const std::wstring& fileName, DWORD attributes) {
    // The name alone, never the file: a look-up must not open anything.
    SHFILEINFOW info{};
    Kind kind;
    // When the shell gives no answer, the kind keeps its default values.
    if (SHGetFileInfoW(fileName.c_str(), attributes, &info, sizeof info,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_TYPENAME) != 0) {
        kind.typeName = info.szTypeName;
        kind.icon = info.iIcon;
    }
    return kind;
}

ShellTypes::Kind ShellTypes::AskAboutExtensionOf(std::string_view fileName) {
    // "Photo.JPG" is asked about as "x.jpg", so the answer fits all files with that extension.
    return AskAboutFile(L"x" + ExtensionKey(fileName), FILE_ATTRIBUTE_NORMAL);
}

// Searches again under the lock, because another thread may have added the key while the caller
// was asking the shell.
std::uint32_t ShellTypes::Intern(const std::wstring& key, const Kind& kind) {
    const std::lock_guard lock(mutex_);
    if (const auto found = byKey_.find(key); found != byKey_.end()) {
        return found->second;
    }
    // Tested after the search, so that a full table still answers for the keys it knows.
    if (kinds_.size() >= kMaxKinds) {
        return kUncached;
    }
    // Taken before the push: with 10 kinds stored, the new one becomes number 10.
    const auto index = static_cast<std::uint32_t>(kinds_.size());
    kinds_.push_back(kind);
    byKey_.emplace(key, index);
    return index;
}

std::uint32_t ShellTypes::ForFileName(std::string_view name) {
    const std::wstring key = ExtensionKey(name);
    if (key.empty()) {
        return kPlainFile;
    }
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = byKey_.find(key); found != byKey_.end()) {
            return found->second;
        }
        // A full table could not keep the answer, so the shell is not asked here.
        if (kinds_.size() >= kMaxKinds) {
            return kUncached;
        }
    }
    // Asked outside the lock, so that other lists go on meanwhile; two lists may both ask
    // about a new extension, and the first answer stays.
    return Intern(key, AskAboutExtensionOf(name));
}

std::uint32_t ShellTypes::ForDrive(const std::wstring& root) {
    const DriveKind drive = DriveKindOf(wtf8::FromWide(root));
    Kind kind;
    // Without SHGFI_USEFILEATTRIBUTES the shell looks at the drive itself, so this is limited to
    // fixed and memory drives. The others get a stock icon and no type name.
    if (drive == DriveKind::Fixed || drive == DriveKind::Memory) {
        SHFILEINFOW info{};
        if (SHGetFileInfoW(root.c_str(), 0, &info, sizeof info,
                           SHGFI_SYSICONINDEX | SHGFI_TYPENAME) != 0) {
            kind.typeName = info.szTypeName;
            kind.icon = info.iIcon;
        }
    }
    if (kind.icon < 0) {
        kind = StockKind(drive);
    }
    // Each drive is a kind of its own, told anew at each listing: another medium may be in.
    const std::wstring key = L"drive " + root;
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = byKey_.find(key); found != byKey_.end()) {
            // Overwritten in place: the drive keeps its number, and rows that already carry it get
            // the new answer.
            kinds_[found->second] = kind;
            return found->second;
        }
    }
    return Intern(key, kind);
}

std::uint32_t ShellTypes::ForUnansweredDrive(const std::wstring& root) {
    // The same key as in ForDrive, so an earlier answer is reused, and a later ForDrive replaces
    // the stock kind stored here. It cannot meet an extension's key, which starts with a dot.
    const std::wstring key = L"drive " + root;
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = byKey_.find(key); found != byKey_.end()) {
            return found->second;
        }
    }
    return Intern(key, StockKind(DriveKind::Unknown));
}

// Must be called without mutex_ held: the fallback to the folder icon locks it, and a std::mutex
// cannot be locked twice by one thread.
ShellTypes::Kind ShellTypes::StockKind(DriveKind drive) {
    Kind kind;
    SHSTOCKICONINFO stock{};
    stock.cbSize = sizeof stock;
    if (SUCCEEDED(SHGetStockIconInfo(StockIconOf(drive), SHGSI_SYSICONINDEX, &stock))) {
        kind.icon = stock.iSysImageIndex;
    } else {
        const std::lock_guard lock(mutex_);
        kind.icon = kinds_[kFolder].icon;
    }
    return kind;
}

// `fileName` matters for kUncached alone. The text is copied under the lock, since another thread
// may grow the table or overwrite a drive's entry; a number outside the table gives an empty text.
std::wstring ShellTypes::TypeName(std::uint32_t kind, std::string_view fileName) {
    if (kind == kUncached) {
        return AskAboutExtensionOf(fileName).typeName;
    }
    const std::lock_guard lock(mutex_);
    return kind < kinds_.size() ? kinds_[kind].typeName : std::wstring();
}

int ShellTypes::IconIndex(std::uint32_t kind, std::string_view fileName) {
    if (kind == kUncached) {
        return AskAboutExtensionOf(fileName).icon;
    }
    const std::lock_guard lock(mutex_);
    return kind < kinds_.size() ? kinds_[kind].icon : -1;
}

HIMAGELIST ShellTypes::SmallImages() {
    return SystemImages(SHGFI_SMALLICON);
}

// Shares its indices with the small list, so one stored icon number serves both sizes.
HIMAGELIST ShellTypes::LargeImages() {
    return SystemImages(SHGFI_LARGEICON);
}

}  // namespace platform::filelist::win32
