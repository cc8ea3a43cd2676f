// The controls of controls.h as the system holds them: texts, styles, sizes, the colours the
// layer answers through WM_CTLCOLOR*, fonts, tooltips, the link's behaviour and the splitter's
// proportion.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/images.h"
#include "platform/toolkit.h"
#include "platform/win32/layer.h"
#include "platform/windows.h"
#include "win32/support/win_toolkit.h"

namespace {

using platform::EventKind;
using platform::Rgb;
using platform::win32::ControlHandle;
using win_toolkit::ClientAreaOf;
using win_toolkit::PlaceOf;
using win_toolkit::TextOf;

constexpr int kWindow = 0;

// RGB gives the same packed form that GetSysColor, GetTextColor and LOGBRUSH use, so the results
// can be compared directly.
COLORREF Ref(Rgb c) {
    return RGB(c.r, c.g, c.b);
}

// What the control's parent answers the system about the control's colours.
struct ColourAnswer {
    COLORREF text = 0;
    COLORREF background = 0;
    // The colour of the brush the parent returned. It stays 0 when there was none, which also
    // reads as black, so tests compare it with other colours.
    COLORREF brush = 0;
};

// Asks as a control does before it paints: the WM_CTLCOLOR* message goes to its parent with a
// device context, and the answer is the brush returned plus the colours left in that context. A
// memory context keeps the screen out of it.
ColourAnswer ColoursOf(HWND control, UINT message = WM_CTLCOLORSTATIC) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // Unlikely colours put in first: if the parent sets none, these come back, whereas a new
    // context's black on white could pass for a real answer.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(control), message,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(control)));
    ColourAnswer answer{GetTextColor(dc), GetBkColor(dc), 0};
    LOGBRUSH described{};
    // GetObjectW returns the number of bytes it wrote, so the comparison also rejects a handle
    // that is not a brush. The brush is not deleted here because it still belongs to the layer
    // that returned it.
    if (brush != nullptr && GetObjectW(brush, sizeof described, &described) == sizeof described) {
        answer.brush = described.lbColor;
    }
    DeleteDC(dc);
    return answer;
}

// The font handle stays the control's own and must not be deleted. A control that was given no
// font answers null, and the zeroed structure then comes back unchanged.
LOGFONTW FontOf(HWND control) {
    LOGFONTW face{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(font, sizeof face, &face);
    return face;
}

int EightPoints() {
    HDC screen = GetDC(nullptr);
    // A negative height asks for the height of the characters without the internal leading, the
    // usual way to turn points into pixels. At 96 dots per inch, 8 * 96 / 72 = 10.67, which MulDiv
    // rounds to 11, giving -11.
    const int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return height;
}

// Builds rows of four bytes per pixel, red, green, blue, alpha, with the colour not multiplied by
// the alpha. The buffer dies when this function returns, so the image cannot go on referring to
// it.
platform::ImageHandle SolidImage(int width, int height, Rgb colour, std::uint8_t alpha) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                     static_cast<std::uint8_t>(colour.b), alpha});
    }
    return platform::CreateImageFromRgba(width, height, rgba.data());
}

// Opens a window before each test and closes it afterwards, so the tests can use the same control
// numbers again without meeting one another's controls.
class Controls : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test's body, so no test goes on
        // without its window.
        ASSERT_EQ(platform::OpenWindow(kWindow, 1014, 620, "Contrôles",
                                       platform::kWindowSystemMenu | platform::kWindowSizeable),
                  kWindow);
        // Events that opening the window may have queued are dropped; otherwise a test that
        // expects no event, or reads the next one, could meet them first.
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        platform::CloseWindowById(kWindow);
        platform::DiscardPendingEvents();
    }
};

// Both "\r" and "\n" end a line for the program, and both are shown as "\r\n". The shown text
// therefore no longer tells which one was there, and ControlText cannot rebuild the original bytes
// from it alone.
TEST_F(Controls, ALabelShowsTheProgramsLineEndsAsTheSystemsAndGivesBackItsBytes) {
    const std::string text = "Korvel Vireo 1.01.06.24\r\rEst un composant\nde Korvel Tessaro.";
    ASSERT_TRUE(platform::CreateTextLabel(61, 230, 60, 360, 150, text, 0));
    HWND label = ControlHandle(61);
    EXPECT_EQ(TextOf(label),
              L"Korvel Vireo 1.01.06.24\r\n\r\nEst un composant\r\nde Korvel Tessaro.");
    EXPECT_EQ(platform::ControlText(61), text);
    EXPECT_EQ(GetParent(label), platform::win32::WindowHandle(kWindow));
    const RECT place = PlaceOf(label);
    EXPECT_EQ(place.left, 230);
    EXPECT_EQ(place.top, 60);
    EXPECT_EQ(place.right - place.left, 360);
    EXPECT_EQ(place.bottom - place.top, 150);
    // Ampersands are text, not keyboard marks.
    EXPECT_NE(GetWindowLongW(label, GWL_STYLE) & SS_NOPREFIX, 0);
}

TEST_F(Controls, ALabelKeepsAColonWithTheWordBeforeItAndWhatFollowsWhenThatFits) {
    // One ordinary space stands before the colon and two after it. Each becomes one no-break
    // space, so the count of characters does not change.
    const std::string line =
        "Ce logiciel est gratuit pour un usage personnel, version compilée :  le 13.07.2024";
    ASSERT_TRUE(platform::CreateTextLabel(61, 230, 60, 360, 150, line + "\r\rMerci", 0));
    const std::wstring shown = TextOf(ControlHandle(61));
    // Only no-break spaces from "compilée" to the end of its line: wrapping breaks before it.
    const std::wstring kept = L"compilée\u00A0:\u00A0\u00A0le\u00A013.07.2024\r\n";
    EXPECT_NE(shown.find(kept), std::wstring::npos) << "shown: " << platform::win32::Utf8(shown);
    // The spaces earlier in the line stay ordinary, which leaves the label a place to wrap before
    // the kept part.
    EXPECT_NE(shown.find(L"personnel, version compilée"), std::wstring::npos);
    // The no-break spaces belong to the display: the program reads back the ordinary ones it gave.
    EXPECT_EQ(platform::ControlText(61), line + "\r\rMerci");

    // Where even that much does not fit, only the spaces before the colon are kept.
    ASSERT_TRUE(
        platform::CreateTextLabel(70, 0, 0, 40, 60, "version compilée :  le 13.07.2024", 0));
    // In 40 pixels the words after the colon have to wrap somewhere, so the two spaces there
    // remain ordinary and only the colon is tied to its word.
    const std::wstring narrow = TextOf(ControlHandle(70));
    EXPECT_EQ(narrow, L"version compilée\u00A0:  le 13.07.2024");
}

// The same sunken border is asked for in two ways of the system: a static edge on a label, a
// client edge on a field. The single border is the plain WS_BORDER style.
TEST_F(Controls, TheBordersAndAlignmentsOfLabelsFieldsAndContainers) {
    ASSERT_TRUE(
        platform::CreateTextLabel(39, 5, 32, 60, 20, "Répertoire", platform::kBorderSunken));
    ASSERT_TRUE(platform::CreateTextLabel(70, 150, 20, 200, 90, "Copie", platform::kTextCentered));
    ASSERT_TRUE(platform::CreateReadOnlyField(40, 65, 32, 365, 20, "", platform::kBorderSunken));
    ASSERT_TRUE(platform::CreateContainer(51, 0, 0, 600, 280, platform::kBorderSingle));
    EXPECT_NE(GetWindowLongW(ControlHandle(39), GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
    // The alignment is a value within the type bits, not a flag of its own, so the bits are masked
    // out and compared whole.
    EXPECT_EQ(GetWindowLongW(ControlHandle(70), GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
    HWND field = ControlHandle(40);
    EXPECT_NE(GetWindowLongW(field, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_NE(GetWindowLongW(field, GWL_STYLE) & ES_READONLY, 0);
    // Tab passes the program's fields by.
    EXPECT_EQ(GetWindowLongW(field, GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_NE(GetWindowLongW(ControlHandle(51), GWL_STYLE) & WS_BORDER, 0);
}

TEST_F(Controls, AFieldGivesBackExactlyTheNameItWasGiven) {
    // A path with accents and an unpaired surrogate (WTF-8), which only the exact conversion keeps.
    const std::string path = "C:\\Données\\été\xED\xA0\x80\\";
    ASSERT_TRUE(platform::CreateReadOnlyField(43, 5, 572, 500, 20, "", platform::kBorderSunken));
    platform::SetControlText(43, path);
    const std::wstring shown = TextOf(ControlHandle(43));
    EXPECT_EQ(shown, std::wstring(L"C:\\Données\\été") + wchar_t(0xD800) + L"\\");
    EXPECT_EQ(platform::ControlText(43), path);
    // What the user's tools would set, the program reads.
    SetWindowTextW(ControlHandle(43), L"D:\\Autre\\");
    EXPECT_EQ(platform::ControlText(43), "D:\\Autre\\");
}

TEST_F(Controls, ColoursAreAnsweredThroughWmCtlColorAndShownInsideContainers) {
    const Rgb green{49, 193, 90};
    const Rgb pathGrey{224, 230, 235};
    const Rgb white{255, 255, 255};
    const Rgb aboutText{40, 56, 86};
    ASSERT_TRUE(
        platform::CreateTextLabel(39, 5, 32, 60, 20, "Répertoire", platform::kBorderSunken));
    platform::SetControlBackground(39, green);
    ASSERT_TRUE(platform::CreateReadOnlyField(43, 5, 572, 500, 20, "", platform::kBorderSunken));
    platform::SetControlBackground(43, pathGrey);
    ASSERT_TRUE(platform::CreateContainer(51, 0, 0, 600, 280, platform::kBorderSingle));
    platform::SetControlBackground(51, white);
    // Controls created from here to EndContainer become children of 51, which is why the label and
    // the button below take their background from it.
    platform::BeginContainer(51);
    ASSERT_TRUE(platform::CreateTextLabel(61, 230, 60, 360, 150, "Texte", 0));
    platform::SetControlTextColour(61, aboutText);
    ASSERT_TRUE(platform::CreatePushButton(62, 230, 230, 80, 22, "Fermer"));
    platform::EndContainer();
    ASSERT_TRUE(platform::CreateTextLabel(44, 509, 32, 60, 20, "Répertoire", 0));

    const ColourAnswer caption = ColoursOf(ControlHandle(39));
    EXPECT_EQ(caption.brush, Ref(green));
    EXPECT_EQ(caption.background, Ref(green));
    // Setting a background alone must still give a text colour, the system's, instead of the one
    // ColoursOf put in beforehand.
    EXPECT_EQ(caption.text, GetSysColor(COLOR_WINDOWTEXT));
    // A read-only edit field asks with WM_CTLCOLORSTATIC, as a label does, so the default message
    // of ColoursOf is the right one here too.
    EXPECT_EQ(ColoursOf(ControlHandle(43)).brush, Ref(pathGrey));
    // Inside the white container: its background, with the label's own text colour.
    const ColourAnswer text = ColoursOf(ControlHandle(61));
    EXPECT_EQ(text.brush, Ref(white));
    EXPECT_EQ(text.text, Ref(aboutText));
    // A button asks with a message of its own, so the container has to answer that one as well.
    EXPECT_EQ(ColoursOf(ControlHandle(62), WM_CTLCOLORBTN).brush, Ref(white));
    // Without a colour of the program's, the system's own.
    EXPECT_EQ(ColoursOf(ControlHandle(44)).brush, GetSysColor(COLOR_BTNFACE));

    EXPECT_EQ(platform::ControlBackground(39), green);
    EXPECT_EQ(platform::ControlTextColour(61), aboutText);
    // Changed later, as the active panel's caption is.
    platform::SetControlBackground(39, Rgb{191, 203, 215});
    // The control is asked again with no new creation in between, so the layer must answer with
    // the current colour and not one fixed when the label was made.
    EXPECT_EQ(ColoursOf(ControlHandle(39)).brush, RGB(191, 203, 215));
}

TEST_F(Controls, ImageControlsTakeTheirPicturesSizeAndBlendItOverTheBackground) {
    // The picture is 16 pixels square while its control is given 20 by 20 below; the client area
    // read afterwards shows that the picture's size wins.
    const platform::ImageHandle emblem = SolidImage(16, 16, Rgb{255, 0, 0}, 128);
    ASSERT_TRUE(platform::CreateContainer(51, 0, 0, 600, 280, 0));
    platform::SetControlBackground(51, Rgb{255, 255, 255});
    platform::BeginContainer(51);
    ASSERT_TRUE(platform::CreateImageControl(53, 230, 20, 20, 20, emblem));
    ASSERT_TRUE(platform::CreateImageControl(71, 0, 0, 145, 145, 0));
    platform::EndContainer();
    const RECT picture = ClientAreaOf(ControlHandle(53));
    EXPECT_EQ(picture.right, 16);
    EXPECT_EQ(picture.bottom, 16);
    EXPECT_EQ(PlaceOf(ControlHandle(53)).left, 230);
    // Without a picture it keeps the place it was given, and stays empty.
    EXPECT_EQ(ClientAreaOf(ControlHandle(71)).right, 145);

    // Half-transparent red over white.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context on purpose: a new memory context holds a monochrome bitmap,
    // and a bitmap compatible with that one could not show the blended colour.
    HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, target);
    // The control paints into the given context instead of the screen, so the pixel does not
    // depend on whether the window is covered or already drawn.
    SendMessageW(ControlHandle(53), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const COLORREF pixel = GetPixel(dc, 8, 8);
    // A bitmap cannot be deleted while it is selected into a context, so the earlier one goes back
    // first.
    SelectObject(dc, previous);
    DeleteObject(target);
    DeleteDC(dc);
    EXPECT_EQ(GetRValue(pixel), 255);
    // With alpha 128 the white behind counts for 127 / 255, so green and blue come to 255 * 127 /
    // 255 = 127. The margin of 2 allows for different ways of rounding. Red is 255 in both layers
    // and stays exact.
    EXPECT_NEAR(GetGValue(pixel), 127, 2);
    EXPECT_NEAR(GetBValue(pixel), 127, 2);
}

TEST_F(Controls, ALinkIsUnderlinedShowsAHandTurnsRedUnderTheMouseAndReportsARealClick) {
    const Rgb hover{238, 25, 30};
    ASSERT_TRUE(platform::CreateHyperlink(56, 380, 20, 110, 20, "Contacter le support", hover));
    HWND link = ControlHandle(56);
    EXPECT_EQ(TextOf(link), L"Contacter le support");
    EXPECT_TRUE(FontOf(link).lfUnderline);
    EXPECT_NE(GetWindowLongW(link, GWL_STYLE) & WS_TABSTOP, 0);

    // The message is sent directly, with the hit code and the mouse message in its last parameter,
    // so the place of the real pointer does not matter.
    SendMessageW(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // System cursors are shared, so loading the hand again gives the same handle and the two can
    // be compared.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));

    EXPECT_EQ(ColoursOf(link).text, GetSysColor(COLOR_WINDOWTEXT));
    SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(ColoursOf(link).text, Ref(hover));
    // Sent by hand, since the real pointer was not over the link and would not leave it.
    SendMessageW(link, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(ColoursOf(link).text, GetSysColor(COLOR_WINDOWTEXT));

    // Pressed over it and released elsewhere: no click.
    SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // The link is 110 pixels wide, so x = 300 lies outside it. A real release there would reach
    // the link only while it holds the mouse capture.
    SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(300, 10));
    EXPECT_FALSE(platform::HasPendingEvents());
    // The second press also shows that the abandoned one left nothing behind that would block or
    // double the click.
    SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(12, 10));
    ASSERT_EQ(platform::WaitForEventFor(0), EventKind::ControlEvent);
    EXPECT_EQ(platform::EventSource(), 56);
    EXPECT_EQ(platform::EventSubtype(), platform::ControlEventType::LeftClick);
    EXPECT_EQ(platform::EventWindow(), kWindow);
}

TEST_F(Controls, APushButtonReportsItsClickAndCanBeTheDefaultOne) {
    ASSERT_TRUE(platform::CreatePushButton(62, 230, 230, 80, 22, "Fermer"));
    HWND button = ControlHandle(62);
    EXPECT_EQ(TextOf(button), L"Fermer");
    platform::MarkDefaultButton(62);
    // The default button is a value of the type bits, so it is compared under the mask, as an
    // equality and not as a flag.
    EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // BM_CLICK makes the button go through a press and a release itself, so the layer hears of it
    // through the usual notification to the parent.
    SendMessageW(button, BM_CLICK, 0, 0);
    ASSERT_EQ(platform::WaitForEventFor(1000), EventKind::ControlEvent);
    EXPECT_EQ(platform::EventSource(), 62);
}

TEST_F(Controls, TheBusyBarIsAMarqueeOverZeroToAHundred) {
    ASSERT_TRUE(platform::CreateProgressBar(72, 175, 90, 150, 15, true));
    HWND bar = ControlHandle(72);
    EXPECT_NE(GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE, 0);
    PBRANGE range{};
    // TRUE only chooses which limit the message returns; both are written to the structure, and
    // the test reads them there.
    SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
}

TEST_F(Controls, FontsAreTheMessageFontAtEightPointsOrTheProgramsOwn) {
    ASSERT_TRUE(platform::CreateReadOnlyField(40, 65, 32, 365, 20, "", platform::kBorderSunken));
    ASSERT_TRUE(platform::CreateReadOnlyField(41, 430, 32, 75, 20, "", platform::kBorderSunken));
    // Field 41 was given no font, so this is the layer's own default; field 40 next to it then
    // takes the program's font.
    EXPECT_EQ(FontOf(ControlHandle(41)).lfHeight, EightPoints());
    const platform::FontHandle bold = platform::CreateFontHandle("Arial", 8, true);
    ASSERT_NE(bold, 0);
    platform::SetControlFont(40, bold);
    const LOGFONTW face = FontOf(ControlHandle(40));
    EXPECT_EQ(face.lfHeight, EightPoints());
    EXPECT_EQ(face.lfWeight, FW_BOLD);
    EXPECT_FALSE(face.lfItalic);
    EXPECT_FALSE(face.lfUnderline);
    EXPECT_EQ(std::wstring(face.lfFaceName), L"Arial");
}

// The face the system gives for `name`.
std::wstring FaceFor(const wchar_t* name) {
    LOGFONTW asked{};
    asked.lfHeight = EightPoints();
    lstrcpynW(asked.lfFaceName, name, LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&asked);
    HDC dc = GetDC(nullptr);
    // The system settles on a real face when the font is selected into a context; before that the
    // LOGFONTW holds no more than the name asked for.
    HGDIOBJ before = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, before);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return face;
}

// Texts are fitted to the room the system's faces give them. A face the system lacks is
// drawn in a fallback of other metrics: under Wine its message boxes and tooltips then lost
// their last letters. Each face the program and the system's dialogs ask for is there, or a
// face of the same metrics under another name (the runner declares Liberation's for Arial).
TEST_F(Controls, TheFacesTextsAreFittedToAreThereAndNoFallback) {
    NONCLIENTMETRICSW metrics{};
    // The call relies on this size to know which form of the structure it is given, so it must be
    // set first.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    struct Face {
        std::wstring asked;
        std::wstring twin;  // its metric twin, which may serve it instead
    };
    const Face faces[] = {
        {metrics.lfMessageFont.lfFaceName, L""},
        {metrics.lfStatusFont.lfFaceName, L""},
        {L"MS Shell Dlg", L"Tahoma"},
        {L"Tahoma", L""},
        {L"Arial", L"Liberation Sans"},
    };
    for (const Face& face : faces) {
        const std::wstring given = FaceFor(face.asked.c_str());
        // An empty twin means that no other face will do. It is tested first so that an empty name
        // given by the system could not match it.
        EXPECT_TRUE(given == face.asked || (!face.twin.empty() && given == face.twin))
            << platform::win32::Utf8(face.asked) << " is drawn in " << platform::win32::Utf8(given);
    }
}

// How wide the field's text is in the font it is shown in, and how much room it has there.
struct TextFit {
    int width = 0;
    int room = 0;
    LONG fontWidth = 0;  // the shown font's own width setting: 0 for the face's natural one
};

// Measures the text as the field would draw it. Comparing width with room tells whether letters
// are cut, and fontWidth tells whether the layer narrowed the font to avoid that.
TextFit FitOf(HWND field) {
    const std::wstring text = TextOf(field);
    auto font = reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0));
    HDC dc = GetDC(field);
    // A context from GetDC starts with the system font, not the field's, so measuring without this
    // selection would give the width of another face.
    HGDIOBJ before = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, before);
    ReleaseDC(field, dc);
    RECT room{};
    // The formatting rectangle is where the edit control draws its text, so borders and inner
    // margins are already left out.
    SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    // One pixel is held back, so a text exactly as wide as the rectangle counts as too wide: from
    // 2 to 70 the room is 67.
    return TextFit{extent.cx, room.right - room.left - 1, FontOf(field).lfWidth};
}

// The item-count field is 75 pixels wide: a large count would lose its last letters. A text
// that would be cut is shown in the narrow twin of the field's font, as on Linux; one that
// fits keeps the font.
TEST_F(Controls, AFieldShowsATextThatWouldBeCutInANarrowerFace) {
    ASSERT_TRUE(
        platform::CreateReadOnlyField(41, 430, 32, 75, 20, "5 fichiers", platform::kBorderSunken));
    HWND field = ControlHandle(41);
    EXPECT_EQ(FitOf(field).fontWidth, 0) << "a text that fits keeps the face's own width";
    // The second text follows the first directly, so the fit is worked out while the field already
    // shows a narrowed font.
    for (const char* text : {"100000 fichiers", "999999 fichiers"}) {
        platform::SetControlText(41, text);
        const TextFit fit = FitOf(field);
        EXPECT_LE(fit.width, fit.room) << text;
        EXPECT_GT(fit.fontWidth, 0) << text;
        // The fitting changes the font and not the text: nothing is shortened or marked with dots.
        EXPECT_EQ(platform::ControlText(41), text);
    }
    // A short text must undo the narrowing; otherwise the field would stay narrow after one large
    // count.
    platform::SetControlText(41, "0 fichier");
    EXPECT_EQ(FitOf(field).fontWidth, 0);
    // The program's own font is the one narrowed, and the one restored.
    const platform::FontHandle bold = platform::CreateFontHandle("Arial", 8, true);
    // The font is changed while a short text is shown, and the long one comes after it. The bold
    // weight must survive the narrowing, so the narrow font is derived from the current one and
    // not from the default.
    platform::SetControlFont(41, bold);
    platform::SetControlText(41, "100000 fichiers");
    EXPECT_EQ(FontOf(field).lfWeight, FW_BOLD);
    EXPECT_GT(FitOf(field).fontWidth, 0);
    // Wider, the field has the room again.
    platform::MoveControl(41, platform::kUnchanged, platform::kUnchanged, 200,
                          platform::kUnchanged);
    // No text was set after the move: the change of size alone has to bring the fit up to date,
    // back to the bold font at its natural width.
    EXPECT_EQ(FitOf(field).fontWidth, 0);
    EXPECT_EQ(FontOf(field).lfWeight, FW_BOLD);
}

TEST_F(Controls, ATooltipIsTheSystemsAndCanChange) {
    ASSERT_TRUE(platform::CreateHyperlink(54, 250, 20, 85, 20, "example.com", Rgb{238, 25, 30}));
    platform::SetControlToolTip(54, "Se connecter au site web https://www.example.com");
    // The second call must change the existing tip rather than add another; the count of one
    // further down depends on it.
    platform::SetControlToolTip(54, "Se connecter au site web https://www.example.org");
    EXPECT_EQ(platform::ControlToolTip(54), "Se connecter au site web https://www.example.org");
    HWND link = ControlHandle(54);
    HWND tips = nullptr;
    // A tooltip is a popup window and not a child of the link, so it is looked for among the
    // windows of this thread. Returning FALSE stops the search at the first one.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            // Window class names do not depend on case, hence the comparison that ignores it.
            if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tips));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[128] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // A tool is identified by its window and its id together. This lookup holds only while the
    // layer registers tips under the control's parent with the control's handle as the id;
    // otherwise the text stays empty.
    tool.hwnd = GetParent(link);
    tool.uId = reinterpret_cast<UINT_PTR>(link);
    tool.lpszText = text;
    // The 128 is the room in the buffer, counted in characters, so it has to match the array
    // above.
    SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"Se connecter au site web https://www.example.org");
}

TEST_F(Controls, MoveLeavesWhatIsUnchangedAndANewControlReplacesItsNumber) {
    ASSERT_TRUE(platform::CreateReadOnlyField(41, 430, 32, 75, 20, "", platform::kBorderSunken));
    platform::MoveControl(41, 427, platform::kUnchanged, platform::kUnchanged,
                          platform::kUnchanged);
    EXPECT_EQ(platform::ControlGeometry(41), (platform::Geometry{427, 32, 75, 20}));
    // Moving a number that has no control does nothing, and in particular does not bring one into
    // being.
    platform::MoveControl(99, 1, 2, 3, 4);
    EXPECT_FALSE(platform::ControlExists(99));

    // The handle is kept before the number is used again, as ControlHandle will then answer with
    // the new window.
    HWND first = ControlHandle(41);
    ASSERT_TRUE(platform::CreateTextLabel(41, 0, 0, 10, 10, "autre", 0));
    // The old field must be destroyed and not just forgotten, or it would stay on screen under a
    // number that no longer leads to it.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(ControlHandle(41), first);
    EXPECT_EQ(platform::win32::ControlIdOf(ControlHandle(41)), 41);
    EXPECT_EQ(platform::win32::ControlWindow(41), kWindow);
}

TEST_F(Controls, AControlMadeLaterLiesOverTheOnesMadeBefore) {
    // The busy bar over the end of the progress window's message, the About text over the
    // logo's edge and the emblem over the logo.
    ASSERT_TRUE(platform::CreateTextLabel(70, 150, 20, 200, 90, "Copie", platform::kTextCentered));
    ASSERT_TRUE(platform::CreateProgressBar(72, 175, 90, 150, 15, true));
    ASSERT_TRUE(platform::CreateImageControl(64, 0, 200, 247, 197, 0));
    ASSERT_TRUE(platform::CreateImageControl(53, 230, 220, 20, 20, 0));
    ASSERT_TRUE(platform::CreateTextLabel(61, 230, 260, 360, 150, "Texte", 0));
    HWND window = platform::win32::WindowHandle(kWindow);
    // Asks the system which child lies on top at a point of the window's client area and turns it
    // back into the program's number, so the real stacking order is tested.
    const auto under = [window](int x, int y) {
        return platform::win32::ControlIdOf(
            ChildWindowFromPointEx(window, POINT{x, y}, CWP_SKIPINVISIBLE));
    };
    // The point lies in both the message (y from 20 to 110) and the bar (y from 90 to 105), and
    // the bar was made later. At y = 50 just below, only the message is there.
    EXPECT_EQ(under(200, 95), 72);
    EXPECT_EQ(under(200, 50), 70);
    // The picture 64 covers x up to 247 and y from 200 to 397, so this point and the next lie in
    // it as well as in the later control. The last point lies in 64 alone.
    EXPECT_EQ(under(235, 225), 53);
    EXPECT_EQ(under(240, 300), 61);
    EXPECT_EQ(under(100, 300), 64);
}

TEST_F(Controls, ControlsOfAContainerLieInIt) {
    ASSERT_TRUE(platform::CreateContainer(51, 10, 10, 600, 280, platform::kBorderSingle));
    platform::BeginContainer(51);
    EXPECT_EQ(platform::win32::CurrentControlParent(), ControlHandle(51));
    ASSERT_TRUE(platform::CreatePushButton(62, 230, 230, 80, 22, "Fermer"));
    platform::EndContainer();
    ASSERT_TRUE(platform::CreateTextLabel(39, 5, 32, 60, 20, "Répertoire", 0));
    EXPECT_EQ(GetParent(ControlHandle(62)), ControlHandle(51));
    // The place is counted from the container's client area: although the container itself starts
    // at 10, 10, the button's position stays 230, 230.
    EXPECT_EQ(platform::ControlGeometry(62), (platform::Geometry{230, 230, 80, 22}));
    EXPECT_EQ(GetParent(ControlHandle(39)), platform::win32::WindowHandle(kWindow));
}

// ---- The splitter ---------------------------------------------------------------------------

class Splitter : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        ASSERT_TRUE(platform::CreateTextLabel(42, 5, 55, 500, 515, "gauche", 0));
        ASSERT_TRUE(platform::CreateTextLabel(47, 509, 55, 500, 515, "droite", 0));
        // The two labels must exist already, because the splitter takes them over by their
        // numbers: 42 on the left, 47 on the right.
        ASSERT_TRUE(platform::CreateSplitter(49, 5, 55, 1004, 515, 42, 47));
    }
    // These labels have no border, so the width of the client area is the full width of the
    // control.
    static int Width(int id) { return ClientAreaOf(ControlHandle(id)).right; }
};

TEST_F(Splitter, TheTwoControlsBecomeItsChildrenAndShareItsWidthEvenly) {
    HWND splitter = ControlHandle(49);
    EXPECT_EQ(GetParent(ControlHandle(42)), splitter);
    EXPECT_EQ(GetParent(ControlHandle(47)), splitter);
    // floor((1004 - 7) / 2) = 498 on the right, the rest on the left.
    EXPECT_EQ(Width(42), 499);
    EXPECT_EQ(Width(47), 498);
    // As a child of the splitter, the right side is placed from the splitter's own left edge, so
    // the 5 pixels before the splitter do not count. With the 7 of the bar, 499 + 7 + 498 = 1004.
    EXPECT_EQ(PlaceOf(ControlHandle(47)).left, 499 + platform::kSplitterBarWidth);
    EXPECT_EQ(ClientAreaOf(ControlHandle(42)).bottom, 515);

    SendMessageW(splitter, WM_SETCURSOR, reinterpret_cast<WPARAM>(splitter),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
}

TEST_F(Splitter, ADragSetsTheProportionThatResizingKeeps) {
    HWND splitter = ControlHandle(49);
    // Taken three pixels into the bar, let go 200 pixels further left.
    SendMessageW(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(502, 100));
    // The bar starts at 499, so a press at 502 holds it 3 pixels in, and that distance is kept
    // during the drag. Here the left side becomes 402 - 3 = 399, and at 302 it becomes 299.
    SendMessageW(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(402, 100));
    SendMessageW(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(302, 100));
    SendMessageW(splitter, WM_LBUTTONUP, 0, MAKELPARAM(302, 100));
    EXPECT_EQ(Width(42), 299);
    EXPECT_EQ(Width(47), 1004 - 7 - 299);

    // r = 997 / 698 from now on: at 1204, the second child is floor(1197 / r) = 838.
    platform::MoveControl(49, platform::kUnchanged, platform::kUnchanged, 1204,
                          platform::kUnchanged);
    EXPECT_EQ(Width(47), 838);
    EXPECT_EQ(Width(42), 1197 - 838);
    // And back at the first width, the widths of the drag again.
    platform::MoveControl(49, platform::kUnchanged, platform::kUnchanged, 1004,
                          platform::kUnchanged);
    // This needs the ratio set by the drag. Taken anew from the rounded widths at 1204, it would
    // be 1197 / 838, the right side floor(997 * 838 / 1197) = 697 and the left 300, so repeated
    // resizing would make the bar drift.
    EXPECT_EQ(Width(42), 299);
}

TEST_F(Splitter, EitherSideMayBeDraggedDownToNothing) {
    HWND splitter = ControlHandle(49);
    SendMessageW(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(500, 100));
    // Far beyond the splitter's right edge: 2000 - 1 = 1999 has to be limited to 997, the width
    // left beside the bar.
    SendMessageW(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2000, 100));
    SendMessageW(splitter, WM_LBUTTONUP, 0, MAKELPARAM(2000, 100));
    EXPECT_EQ(Width(47), 0);
    EXPECT_EQ(Width(42), 997);
    // The bar now covers 997 to 1003, so it can still be taken at 1000 although the right side has
    // no width left.
    SendMessageW(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1000, 100));
    // The coordinate travels in 16 bits, where -50 becomes 65486. It must be read back as a signed
    // number; read as unsigned, the bar would stay at the right instead of going to 0.
    SendMessageW(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-50, 100));
    SendMessageW(splitter, WM_LBUTTONUP, 0, MAKELPARAM(-50, 100));
    EXPECT_EQ(Width(42), 0);
    EXPECT_EQ(Width(47), 997);
}

}  // namespace
