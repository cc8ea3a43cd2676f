// The real Win32 dialogs under a display, driven the way a user drives them: a helper thread
// finds each dialog of this process, reads it back through the calls a user's tools make
// (window texts, the icon a box shows, the field's selection) and types into it or presses
// its buttons.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "win32/support/screen_user.h"
#include "win32/support/win_tree.h"

namespace {

using win_test::Descendants;
using win_test::FindDialog;
using win_test::ScreenUser;
using win_test::TextOf;
using win_test::ToWide;
using win_test::WinTree;

// Each test opens a real dialog on its own thread, which stays inside the call until the dialog
// closes, so the ScreenUser declared just before it does the reading and pressing meanwhile. Its
// steps pair a condition with an action and follow the order in which the dialogs appear.
// Conditions built by Shown leave the window they found in dialog_, where the action picks it up.
// Actions store what they see in locals of the test, and these are compared after the call has
// returned and Outcome() has given the empty text. Message boxes, choosers and the text requester
// each have their own cases on the shared DialogTest fixture.
constexpr char kProfileTitle[] = "Sélectionnez le profil de sauvegarde";

bool HasDisplay() {
    // getenv gives null for an unset variable, so the pointer is tested before its first
    // character; unset and empty both count as no display.
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The steps run on the helper's thread, where GetCurrentThreadId would name the wrong one. thread_
// is therefore taken while the fixture is built, on the thread that will open the dialogs, and the
// searches use that value.
class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HasDisplay()) {
            GTEST_SKIP() << "the real dialogs need a display";
        }
    }
    // Waits for this thread's dialog titled `title`.
    std::function<bool()> Shown(const std::string& title) {
        // The assignment is intended: each call stores the latest search result, null included, so
        // the action that follows a true condition finds its window in dialog_. The title is
        // captured by copy because the returned function outlives the argument.
        return [this, title] { return (dialog_ = FindDialog(thread_, ToWide(title))) != nullptr; };
    }

    const DWORD thread_ = GetCurrentThreadId();
    HWND dialog_ = nullptr;
};

// ---- Message boxes -----------------------------------------------------------------------

std::vector<std::wstring> StaticTexts(HWND dialog) {
    std::vector<std::wstring> texts;
    for (HWND child : Descendants(dialog)) {
        // A Static without text is left out, so a control that merely shows a picture adds no
        // empty entry to lists the tests compare whole.
        if (win_test::ClassOf(child) == L"Static" && !TextOf(child).empty()) {
            texts.push_back(TextOf(child));
        }
    }
    return texts;
}

HICON ShownIcon(HWND dialog) {
    for (HWND child : Descendants(dialog)) {
        // The type of a Static is a number in the low style bits, not a set of flags: SS_CENTER is
        // 1, SS_RIGHT is 2 and SS_ICON is 3. Testing SS_ICON with a bare & would also match the
        // first two, hence the mask and the equality.
        if (win_test::ClassOf(child) == L"Static" &&
            (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            return reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        }
    }
    return nullptr;
}

// `press` is the id of the button the step presses and `answer` the number ShowMessageBox must
// then return. The cases write the answers out as 1, 6 and 7, so they hold the function to these
// values whatever constants it uses inside.
struct BoxCase {
    const char* name;
    platform::MessageIcon icon;
    const wchar_t* systemIcon;  // nullptr: none
    platform::MessageButtons buttons;
    int press;
    int answer;
};

class MessageBoxTest : public DialogTest, public testing::WithParamInterface<BoxCase> {};

// The message mixes a lone CR, a lone LF and a CRLF. Each must reach the box as one CRLF: the
// first two gain their missing half, and the pair must not turn into two breaks.
TEST_P(MessageBoxTest, ShowsTheIconTheTextOnItsLinesAndAnswersWithTheButton) {
    const BoxCase& c = GetParam();
    std::vector<std::wstring> texts;
    HICON icon = nullptr;
    bool otherButton = false;
    ScreenUser user({{Shown("Erreur!"), [&] {
                          texts = StaticTexts(dialog_);
                          icon = ShownIcon(dialog_);
                          const int other = c.press == IDYES ? IDNO : IDYES;
                          // A box answered with Yes is searched for IDNO, and one answered with No
                          // for IDYES. For the IDOK cases the first half already gives false,
                          // which is what the last check expects of MessageButtons::Ok.
                          otherButton = c.press != IDOK && GetDlgItem(dialog_, other) != nullptr;
                          win_test::Press(dialog_, c.press);
                      }}});
    EXPECT_EQ(platform::ShowMessageBox("Erreur!", "Le Fichier a\rn'a pu\nêtre\r\ncopié", c.icon,
                                       c.buttons),
              c.answer);
    ASSERT_EQ(user.Outcome(), "");
    EXPECT_EQ(texts, std::vector<std::wstring>{L"Le Fichier a\r\nn'a pu\r\nêtre\r\ncopié"});
    // LoadIconW with a null instance gives the system's shared icon, so comparing handles is
    // enough to compare icons, and the handle must not be destroyed here.
    EXPECT_EQ(icon, c.systemIcon ? LoadIconW(nullptr, c.systemIcon) : nullptr);
    EXPECT_EQ(otherButton, c.buttons == platform::MessageButtons::YesNo);
}

using platform::MessageButtons;
using platform::MessageIcon;

// The last argument turns each case's name into the end of its test name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageBoxTest,
    testing::Values(
        BoxCase{"error", MessageIcon::Error, IDI_ERROR, MessageButtons::Ok, IDOK, 1},
        BoxCase{"warning", MessageIcon::Warning, IDI_WARNING, MessageButtons::Ok, IDOK, 1},
        BoxCase{"information", MessageIcon::Information, IDI_INFORMATION, MessageButtons::Ok, IDOK,
                1},
        BoxCase{"none", MessageIcon::None, nullptr, MessageButtons::Ok, IDOK, 1},
        BoxCase{"yes", MessageIcon::Question, IDI_QUESTION, MessageButtons::YesNo, IDYES, 6},
        BoxCase{"no", MessageIcon::Question, IDI_QUESTION, MessageButtons::YesNo, IDNO, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// A window of the program, shown and active; kept on top when asked.
class ProgramWindow {
public:
    // The predefined Static class spares registering a window class. SetActiveWindow acts on
    // windows of the calling thread, so the object must be built on the thread that will open the
    // box.
    explicit ProgramWindow(bool topmost)
        : window_(CreateWindowExW(topmost ? WS_EX_TOPMOST : 0, L"Static", L"Programme",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr)) {
        SetActiveWindow(window_);
    }
    // DestroyWindow works only from the thread that created the window. Going at the end of each
    // loop round, the window leaves the next round to start with its own as the active one.
    ~ProgramWindow() { DestroyWindow(window_); }
    // A copy would destroy the same window a second time.
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_;
};

TEST_F(DialogTest, AMessageBoxBelongsToTheActiveWindowAndStaysAboveOneKeptOnTop) {
    for (const bool topmost : {false, true}) {
        const ProgramWindow program(topmost);
        // ShowMessageBox is given no owner, so this is the precondition of the owner check below:
        // the program's window must be the active one when the box opens.
        ASSERT_EQ(GetActiveWindow(), program.Get());
        HWND owner = nullptr;
        bool boxOnTop = false;
        // Starts at the value the test rejects, so a step that never read the window cannot pass.
        // It has to be read while the box is open, since the owner is enabled again once the call
        // returns.
        bool ownerEnabled = true;
        ScreenUser user({{Shown("Confirmez"), [&] {
                              owner = GetWindow(dialog_, GW_OWNER);
                              boxOnTop =
                                  (GetWindowLongPtrW(dialog_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                              ownerEnabled = IsWindowEnabled(program.Get()) != FALSE;
                              win_test::Press(dialog_, IDNO);
                          }}});
        EXPECT_EQ(platform::ShowMessageBox("Confirmez", "?", MessageIcon::Question,
                                           MessageButtons::YesNo),
                  platform::kAnswerNo);
        ASSERT_EQ(user.Outcome(), "");
        EXPECT_EQ(owner, program.Get());
        EXPECT_FALSE(ownerEnabled) << "modal to its window";
        EXPECT_TRUE(IsWindowEnabled(program.Get()));
        EXPECT_EQ(boxOnTop, topmost);
    }
}

// ---- The choosers ------------------------------------------------------------------------

constexpr int kFileNameField = 1152;  // edt1, the chooser's name field

// What the chooser's list shows, by name.
std::vector<std::wstring> ListedNames(HWND chooser) {
    std::vector<std::wstring> names;
    HWND list = win_test::FirstOfClass(chooser, L"SysListView32");
    // A chooser whose list does not exist yet counts as zero rows. The steps rely on this: they
    // wait for a non-empty result before reading the dialog.
    const auto count = list ? SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) : 0;
    for (int row = 0; row < count; ++row) {
        wchar_t name[MAX_PATH] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = name;
        item.cchTextMax = MAX_PATH;
        // The message carries a pointer to `item`, which itself points to `name`. This works
        // because the list belongs to this same process, and because SendMessageW returns after
        // the list's thread has filled the buffer, while both are still on this stack.
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        names.push_back(name);
    }
    return names;
}

bool AnyCheckBoxShown(HWND dialog) {
    for (HWND child : Descendants(dialog)) {
        // These bits mean a button type only for the Button class, which the condition below
        // checks too. Hidden check boxes do not count, as the user would not see them.
        const auto type = GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
        if (win_test::ClassOf(child) == L"Button" && IsWindowVisible(child) &&
            (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)) {
            return true;
        }
    }
    return false;
}

void TypeNameAndOpen(HWND chooser, const std::string& name) {
    // WM_SETTEXT replaces the field's whole content, so nothing proposed or typed earlier remains
    // in the name. The temporary wide string lives until SendMessageW has returned.
    SendMessageW(GetDlgItem(chooser, kFileNameField), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(ToWide(name).c_str()));
    win_test::Press(chooser, IDOK);
}

std::wstring WorkingDirectory() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

class ChooserTest : public DialogTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from the base SetUp alone, so the lines below run for a skipped test
        // too. TearDown also runs then, and needs startDirectory_ to be set.
        DialogTest::SetUp();
        // The folder holds one item of each kind that matters: a profile the filter keeps, a text
        // file it drops, and a subfolder that both choosers list.
        profiles_ = tree_.MakeDir("Korvel Data/Quenlid");
        tree_.MakeFile("Korvel Data/Quenlid/Poste principal.ini", "P\r\nC:\\\r\n");
        tree_.MakeFile("Korvel Data/Quenlid/notes.txt", "pas un profil");
        tree_.MakeDir("Korvel Data/Quenlid/anciens");
        startDirectory_ = WorkingDirectory();
        // The working directory is an empty folder away from the profiles. A chooser that opened
        // there instead of in the folder it was given would show none of the expected names.
        SetCurrentDirectoryW(ToWide(tree_.MakeDir("ailleurs")).c_str());
        // Read back from Windows rather than kept from MakeDir, so the later checks compare two
        // results of the same call, spelled the same way.
        workingDirectory_ = WorkingDirectory();
    }
    // The tree cannot go while it holds the working directory.
    void TearDown() override { SetCurrentDirectoryW(startDirectory_.c_str()); }

    WinTree tree_;
    std::string profiles_;
    std::wstring startDirectory_;
    std::wstring workingDirectory_;
};

TEST_F(ChooserTest, TheProfileChooserOpensInItsFolderWithTheOneFilterAndAnEmptyName) {
    std::vector<std::wstring> listed;
    // No chooser proposes this text, so the later comparison with an empty name proves the field
    // was really read.
    std::wstring proposed = L"?";
    std::wstring filter;
    bool checkBox = true;
    // The window can be found before its list is filled, so the step also waits for a first row.
    ScreenUser user({{[&] { return Shown(kProfileTitle)() && !ListedNames(dialog_).empty(); },
                      [&] {
                          listed = ListedNames(dialog_);
                          proposed = TextOf(GetDlgItem(dialog_, kFileNameField));
                          filter = TextOf(win_test::FirstOfClass(dialog_, L"ComboBox"));
                          checkBox = AnyCheckBoxShown(dialog_);
                          // A bare name is one of the folder shown: the start folder.
                          TypeNameAndOpen(dialog_, "nouveau.ini");
                      }}});
    EXPECT_EQ(platform::ChooseFileToOpen(kProfileTitle, profiles_, "*.ini"),
              profiles_ + "nouveau.ini")
        << "a name that does not exist yet is the caller's to judge";
    ASSERT_EQ(user.Outcome(), "");
    // notes.txt is missing because of the filter, while the subfolder stays, as the filter applies
    // to files.
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"anciens", L"Poste principal.ini"}));
    EXPECT_EQ(proposed, L"");
    EXPECT_EQ(filter, L"*.ini");
    EXPECT_FALSE(checkBox) << "no read-only box";
    // The working directory belongs to the whole process; browsing in a chooser must not move it.
    EXPECT_EQ(WorkingDirectory(), workingDirectory_);
}

TEST_F(ChooserTest, ANameInAFolderThatDoesNotExistIsRefusedAndTheChooserStays) {
    HWND chooser = nullptr;
    HWND refusal = nullptr;
    bool stayed = false;
    const std::string typed = tree_.Path("Absent/profil.ini");
    // The third step waits for the refusal to be gone before typing again, since the chooser does
    // not take input while its own box is open. The second name is accepted although that file
    // does not exist either: its folder does, and that is what the refusal is about.
    ScreenUser user({{Shown(kProfileTitle),
                      [&] {
                          chooser = dialog_;
                          TypeNameAndOpen(chooser, typed);
                      }},
                     {[&] { return (refusal = FindDialog(thread_, {}, chooser)) != nullptr; },
                      [&] { win_test::Press(refusal, IDOK); }},
                     {[&] { return FindDialog(thread_, {}, chooser) == nullptr; },
                      [&] {
                          stayed = IsWindowVisible(chooser) != FALSE;
                          TypeNameAndOpen(chooser, tree_.Path("Korvel Data/ailleurs.ini"));
                      }}});
    EXPECT_EQ(platform::ChooseFileToOpen(kProfileTitle, profiles_, "*.ini"),
              tree_.Path("Korvel Data/ailleurs.ini"));
    ASSERT_EQ(user.Outcome(), "");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(WorkingDirectory(), workingDirectory_);
}

TEST_F(ChooserTest, TheFolderChooserOpensInItsStartFolderAndEndsTheChoiceWithABackslash) {
    constexpr char kTitle[] = "Coisissez un répertoire";
    std::vector<std::wstring> listed;
    // Waiting for a row works here only because the start folder has a subfolder: with files
    // alone, a list of folders would stay empty and the step would never begin.
    ScreenUser user({{[&] { return Shown(kTitle)() && !ListedNames(dialog_).empty(); },
                      [&] {
                          listed = ListedNames(dialog_);
                          TypeNameAndOpen(dialog_, tree_.Path("Korvel Data/Quenlid/anciens"));
                      }}});
    // The path is typed without a closing separator and must come back with one.
    EXPECT_EQ(platform::ChooseFolder(kTitle, profiles_),
              tree_.Path("Korvel Data/Quenlid/anciens/"));
    ASSERT_EQ(user.Outcome(), "");
    EXPECT_EQ(listed, std::vector<std::wstring>{L"anciens"}) << "folders only";
    EXPECT_EQ(WorkingDirectory(), workingDirectory_);
}

// The program's users have a French Windows, as the runner's Wine is: the system's own texts
// in its dialogs (buttons, the chooser's labels and its refusal) are French there.
TEST_F(ChooserTest, TheSystemsOwnTextsOfTheDialogsAreFrench) {
    std::wstring yes;
    std::wstring no;
    std::wstring open;
    std::wstring cancel;
    std::vector<std::wstring> refusal;
    HWND chooser = nullptr;
    HWND refused = nullptr;
    // One list of steps serves both calls below, so its order must match theirs: the first step
    // answers the message box, the others belong to the chooser. The last one cancels it, without
    // which ChooseFileToOpen would not return.
    ScreenUser user({{Shown("Confirmez"),
                      [&] {
                          yes = TextOf(GetDlgItem(dialog_, IDYES));
                          no = TextOf(GetDlgItem(dialog_, IDNO));
                          win_test::Press(dialog_, IDNO);
                      }},
                     {Shown(kProfileTitle),
                      [&] {
                          chooser = dialog_;
                          open = TextOf(GetDlgItem(chooser, IDOK));
                          cancel = TextOf(GetDlgItem(chooser, IDCANCEL));
                          TypeNameAndOpen(chooser, tree_.Path("Absent/profil.ini"));
                      }},
                     {[&] { return (refused = FindDialog(thread_, {}, chooser)) != nullptr; },
                      [&] {
                          refusal = StaticTexts(refused);
                          win_test::Press(refused, IDOK);
                      }},
                     {[&] { return FindDialog(thread_, {}, chooser) == nullptr; },
                      [&] { win_test::Press(chooser, IDCANCEL); }}});
    platform::ShowMessageBox("Confirmez", "?", MessageIcon::Question, MessageButtons::YesNo);
    platform::ChooseFileToOpen(kProfileTitle, profiles_, "*.ini");
    ASSERT_EQ(user.Outcome(), "");
    // Window texts keep the & that marks a button's access key; the cancel button has none.
    EXPECT_EQ(yes, L"&Oui");
    EXPECT_EQ(no, L"&Non");
    EXPECT_EQ(open, L"&Ouvrir");
    EXPECT_EQ(cancel, L"Annuler");
    EXPECT_EQ(refusal, std::vector<std::wstring>{L"Le chemin d'accès n'existe pas"});
}

TEST_F(ChooserTest, CancellingEitherChooserGivesTheEmptyText) {
    const auto cancel = [this](const std::string& title) {
        return ScreenUser::Step{Shown(title), [this] { win_test::Press(dialog_, IDCANCEL); }};
    };
    // The second step's Shown replaces dialog_ with the folder chooser, so the same cancelling
    // action serves both windows.
    ScreenUser user({cancel(kProfileTitle), cancel("Dossier")});
    EXPECT_EQ(platform::ChooseFileToOpen(kProfileTitle, profiles_, "*.ini"), "");
    EXPECT_EQ(platform::ChooseFolder("Dossier", profiles_), "");
    EXPECT_EQ(user.Outcome(), "");
}

// ---- The text requester ------------------------------------------------------------------

enum class Finish { Enter, OkButton, Escape, CloseBox };

struct RequesterCase {
    const char* name;
    std::string proposal;
    std::wstring typed;
    Finish finish;
    std::string answer;
};

class TextRequesterTest : public DialogTest, public testing::WithParamInterface<RequesterCase> {};

TEST_P(TextRequesterTest, ProposesTheTextWithTheCaretAfterItAndReturnsWhatWasTyped) {
    const RequesterCase& c = GetParam();
    std::vector<std::wstring> prompt;
    std::wstring shown;
    // Starts at 1 because the empty proposal expects 0: a position that was never written would
    // show.
    DWORD start = 1;
    DWORD end = 0;
    bool fieldFocused = false;
    ScreenUser user({{Shown("Renommer"), [&] {
                          // Away and back to the front, as the user switching windows does: a
                          // dialog then gives its field the focus again, which selects an edit
                          // field's whole text unless the field keeps its caret.
                          SendMessageW(dialog_, WM_ACTIVATE, WA_INACTIVE, 0);
                          SendMessageW(dialog_, WM_ACTIVATE, WA_ACTIVE, 0);
                          SendMessageW(dialog_, WM_SETFOCUS, 0, 0);
                          prompt = StaticTexts(dialog_);
                          HWND field = win_test::FirstOfClass(dialog_, L"Edit");
                          shown = TextOf(field);
                          // The field writes both positions through these pointers, which is
                          // possible as it lives in this process. They count UTF-16 units, like
                          // the size of `shown` they are compared with.
                          SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                       reinterpret_cast<LPARAM>(&end));
                          GUITHREADINFO gui{};
                          // GetGUIThreadInfo fails unless the size is filled in. It is asked about
                          // thread_ because GetFocus, called on the helper's thread, would not see
                          // the focus of the dialog's thread.
                          gui.cbSize = sizeof gui;
                          fieldFocused = GetGUIThreadInfo(thread_, &gui) && gui.hwndFocus == field;
                          // Typing comes after all the readings, since it changes both the text
                          // and the caret.
                          win_test::Type(field, c.typed);
                          switch (c.finish) {
                              case Finish::Enter:
                                  win_test::PressKey(field, VK_RETURN);
                                  break;
                              case Finish::OkButton:
                                  win_test::Press(dialog_, IDOK);
                                  break;
                              case Finish::Escape:
                                  win_test::PressKey(field, VK_ESCAPE);
                                  break;
                              case Finish::CloseBox:
                                  // SC_CLOSE is the command the title bar's close box gives. It is
                                  // posted, so the step does not wait inside a dialog that is
                                  // closing.
                                  PostMessageW(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
                                  break;
                          }
                      }}});
    // With "rapport" proposed, the caret stands at 7 and typing " 2024" gives "rapport 2024". Had
    // the proposal been selected, the typing would have replaced it and the answer would be "
    // 2024".
    EXPECT_EQ(platform::AskForText("Renommer", "Saisissez le nouveau nom :", c.proposal), c.answer);
    ASSERT_EQ(user.Outcome(), "");
    EXPECT_EQ(prompt, std::vector<std::wstring>{L"Saisissez le nouveau nom :"});
    EXPECT_EQ(shown, ToWide(c.proposal));
    EXPECT_EQ(start, shown.size()) << "nothing selected, the caret after the proposal";
    EXPECT_EQ(end, shown.size());
    EXPECT_TRUE(fieldFocused);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TextRequesterTest,
    testing::Values(
        RequesterCase{"typing_extends", "rapport", L" 2024", Finish::Enter, "rapport 2024"},
        RequesterCase{"ok_button", "rapport", L"", Finish::OkButton, "rapport"},
        RequesterCase{"empty_proposal", "", L"Été", Finish::Enter, "\xC3\x89t\xC3\xA9"},
        RequesterCase{"escape", "rapport", L"x", Finish::Escape, ""},
        RequesterCase{"close_box", "rapport", L"x", Finish::CloseBox, ""},
        // Kept byte for byte: an unpaired surrogate, which a Windows name may hold.
        RequesterCase{"surrogate", "a\xED\xA0\x80z", L"", Finish::Enter, "a\xED\xA0\x80z"},
        // Shown as well as it can be, and given back as it came when left alone.
        RequesterCase{"not_utf8_untouched", "\xFFnom", L"", Finish::Enter, "\xFFnom"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
