// The Windows shell services: verbs that fail report it, the address opener starts only what
// it should, the help viewer, and the folder icon handed to the toolkit as pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/images.h"
#include "platform/shell.h"
#include "platform/shell/win32/address_text_win32.h"
#include "win32/support/win_tree.h"

// The toolkit's picture store, as the Win32 toolkit layer will provide it: here it only keeps
// what it was given, so the test can look at the pixels.
namespace {
struct Picture {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};
std::map<int, Picture>& Pictures() {
    static std::map<int, Picture> pictures;
    return pictures;
}
}  // namespace

namespace platform {
ImageHandle CreateImageFromRgba(int width, int height, const std::uint8_t* rgba) {
    const int handle = static_cast<int>(Pictures().size()) + 1;
    Pictures()[handle] = {width, height,
                          std::vector<std::uint8_t>(rgba, rgba + std::size_t(width) * height * 4)};
    return handle;
}
}  // namespace platform

namespace {

using win_test::WinTree;

TEST(ShellVerbs, ReportWhatCannotBeOpened) {
    WinTree tree;
    EXPECT_FALSE(platform::ShellOpenFile(tree.Path("absent.txt")));
    EXPECT_EQ(platform::ShellOpenFileError(tree.Path("absent.txt")), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(platform::ShellExploreFolder(tree.Path("absent\\")));
    EXPECT_NE(platform::ShellExploreFolderError(tree.Path("absent\\")), 0);
    // A file no program is associated with.
    const std::string orphan = tree.MakeFile(
        "donn\xc3\xa9"
        "es.kv-sans-programme");
    EXPECT_FALSE(platform::ShellOpenFile(orphan));
    EXPECT_EQ(platform::ShellOpenFileError(orphan), ERROR_NO_ASSOCIATION);
    // The properties request reports nothing and shows no error of the shell's.
    platform::ShellShowProperties(tree.Path("absent.txt"));
}

TEST(AddressOpener, StartsOnlyFilesAndAddresses) {
    EXPECT_FALSE(platform::OpenAddress("notepad")) << "a bare word is no program to look up";
    EXPECT_FALSE(platform::OpenAddress(""));
    EXPECT_FALSE(platform::OpenAddress("C:\\absent\\programme.exe"));

    std::vector<std::string> asked;
    platform::SetAddressOpenerForTests([&](const std::string& target) {
        asked.push_back(target);
        return target.starts_with("mailto:");
    });
    EXPECT_TRUE(platform::OpenAddress("mailto:support@example.com"));
    EXPECT_FALSE(platform::OpenAddress("https://www.example.com/"));
    platform::SetAddressOpenerForTests(nullptr);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"mailto:support@example.com", "https://www.example.com/"}));
}

// An address keeps its slashes (a web address with backslashes is another address); a file's
// path is handed over with the system's separators.
TEST(AddressOpener, HandsAnAddressOverAsWrittenAndAFileInTheSystemsForm) {
    using platform::win32::ShellAddressText;
    EXPECT_EQ(ShellAddressText("https://www.example.com/aide/index.html"),
              L"https://www.example.com/aide/index.html");
    EXPECT_EQ(ShellAddressText("mailto:support@example.com"), L"mailto:support@example.com");
    WinTree tree;
    const std::string file = tree.MakeFile("lisez-moi.txt");
    std::string slashed = file;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    EXPECT_EQ(ShellAddressText(slashed), win_test::ToWide(file));
    EXPECT_EQ(ShellAddressText("notepad"), L"");
}

TEST(HelpViewer, MissingFileOpensNothing) {
    WinTree tree;
    EXPECT_FALSE(platform::ShowHelpViewer(tree.Path("Aide Korvel Tessaro.chm")));
    EXPECT_EQ(platform::ShowHelpViewerError(tree.Path("Aide Korvel Tessaro.chm")),
              ERROR_FILE_NOT_FOUND);
}

// The help file the build compiled.
TEST(HelpViewer, OpensTheHelpFileOnItsDefaultTopic) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "the help viewer needs a display";
    }
    std::string path = KV_HELP_FILE;
    std::replace(path.begin(), path.end(), '/', '\\');
    ASSERT_NE(GetFileAttributesW(win_test::ToWide(path).c_str()), INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_TRUE(platform::ShowHelpViewer(path));
}

TEST(FolderIcon, IsHandedOverAsPixels) {
    WinTree tree;
    const platform::ImageHandle icon = platform::FolderSmallIcon(tree.MakeDir("dossier"));
    ASSERT_NE(icon, 0);
    const Picture& picture = Pictures().at(icon);
    EXPECT_EQ(picture.width, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(picture.height, GetSystemMetrics(SM_CYSMICON));
    bool anyOpaque = false;
    for (std::size_t at = 3; at < picture.rgba.size(); at += 4) {
        anyOpaque = anyOpaque || picture.rgba[at] != 0;
    }
    EXPECT_TRUE(anyOpaque) << "an icon that is all transparent shows nothing";
}

}  // namespace
