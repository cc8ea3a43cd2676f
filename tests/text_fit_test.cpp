// Every fixed text of the windows, measured with the real font against the room its control
// gives it: nothing the program writes may lose a letter at the layout's pixel sizes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "about/about_text.h"
#include "about/about_window.h"
#include "app/ids.h"
#include "app/settings.h"
#include "app/state.h"
#include "commands/panel_events.h"
#include "fileops/progress_window.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/qt/fitting_field.h"
#include "platform/qt/fonts.h"
#include "platform/qt/registry.h"
#include "platform/qt/text.h"
#include "platform/statusbar.h"
#include "platform/windows.h"
#include "support/main_window_scene.h"
#include "support/qstring_printer.h"
#include "support/temp_tree.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

namespace {

using platform::detail::LineWidth;
using platform::detail::TextRoom;
using platform::detail::ToQt;

// What the status bars keep free on each side of a field's text.
constexpr int kStatusFieldInset = 4;

// A missing control is recorded as a failure, yet null is still returned because an EXPECT does
// not leave the function. Callers must test for null before going on.
QWidget* Control(int id) {
    QWidget* widget = platform::detail::ControlWidget(id);
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// Measures `text`, not what the control currently shows, so a caller can check one line of a
// longer text. The font is the widget's current one, which is why a text that may change the face
// has to be set in the control first.
void ExpectFits(int id, const std::string& text) {
    const QWidget* widget = Control(id);
    if (widget == nullptr) {
        return;
    }
    // The font shown: a fitting field may have taken the narrow face.
    EXPECT_LE(LineWidth(widget->font(), ToQt(text)), TextRoom(widget))
        << "\"" << text << "\" in control " << id << " ("
        << QFontInfo(widget->font()).family().toStdString() << ")";
}

// Searches all descendants of the window for the widget marked as lying on the bottom edge. A
// window that is not there gives an empty list, and so the same failure and null as a window
// without a bar.
QWidget* StatusBarOf(int window) {
    QWidget* top = platform::detail::WindowWidget(window);
    for (QWidget* child : top ? top->findChildren<QWidget*>() : QList<QWidget*>{}) {
        if (child->property("kvEdge").toString() == QLatin1String("bottom")) {
            return child;
        }
    }
    ADD_FAILURE() << "window " << window << " has no status bar";
    return nullptr;
}

// `window` finds the widget whose font is used, while `statusBar` and `field` are the ids that
// give the text and the width. The inset counts on both sides: a field 100 pixels wide leaves 100
// - 2 * 4 = 92 for its text.
void ExpectStatusFieldFits(int window, int statusBar, int field) {
    const QWidget* bar = StatusBarOf(window);
    if (bar == nullptr) {
        return;
    }
    const std::string text = platform::StatusFieldText(statusBar, field);
    EXPECT_LE(LineWidth(bar->font(), ToQt(text)),
              platform::StatusFieldWidth(statusBar, field) - 2 * kStatusFieldInset)
        << "\"" << text << "\" in field " << field << " of status bar " << statusBar;
}

// The lines a word-wrapping label makes of its shown text.
std::vector<QString> WrappedLines(const QWidget* label, const QString& shown) {
    std::vector<QString> lines;
    // The layout wraps one paragraph at a time and does not break at '\n', so the text is split
    // there first.
    for (const QString& paragraph : shown.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where this line ends, so it must be set before the line's length
            // is read and before the next line is created.
            line.setLineWidth(TextRoom(label));
            // The piece may keep the space it was broken at; callers trim it before measuring.
            lines.push_back(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

// Turns no-break spaces (U+00A0) into ordinary ones, so that a comparison need not know which kind
// the program wrote. It works on its own copy, and the caller's text stays as shown.
QString WithPlainSpaces(QString text) {
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

// QFontInfo tells the face really found, where QFont would repeat the one asked for. A missing
// font therefore fails here, before the width checks of the other tests could measure a
// substitute.
TEST(InterfaceFont, IsTheArialMetricFaceAndServesTheFolderNameFont) {
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), platform::detail::kInterfaceFace)
        << "the face is missing: tools/setup.sh installs it";
    const QFont narrow = platform::detail::NarrowTwin(QApplication::font());
    EXPECT_EQ(QFontInfo(narrow).family(), platform::detail::kNarrowFace);
    EXPECT_EQ(QFontInfo(platform::detail::FontFor("Arial")).family(),
              platform::detail::kInterfaceFace);
}

using MainWindowTexts = testing_support::MainWindowScene;

TEST_F(MainWindowTexts, CaptionsAndStatusFieldsFit) {
    ExpectFits(ids::kLeftCaption, platform::ControlText(ids::kLeftCaption));
    ExpectFits(ids::kRightCaption, platform::ControlText(ids::kRightCaption));
    for (int field : {1, 3}) {
        ExpectStatusFieldFits(ids::kMainWindow, ids::kMainStatusBar, field);
    }
}

TEST_F(MainWindowTexts, CountsUpToSevenDigitsFitTheirFields) {
    // Runs from one digit to seven, with 0, 1 and 2 apart so that a wording which depends on the
    // number is measured too.
    for (long long n :
         {0LL, 1LL, 2LL, 99LL, 999LL, 9999LL, 20000LL, 99999LL, 999999LL, 9999999LL}) {
        const std::string text = vireo::CountLabelText(n);
        for (int field : {ids::kLeftCount, ids::kRightCount}) {
            // Set before measuring, because the field may change its face to suit the text and
            // ExpectFits reads the font then in use.
            platform::SetControlText(field, text);
            ExpectFits(field, text);
        }
    }
}

// Three texts in turn: one that fits, one far too long, and a short one again. The last shows that
// the narrow face is given up once it is no longer needed.
TEST_F(MainWindowTexts, AFieldTakesTheNarrowFaceOnlyWhenItsOwnWouldCutTheText) {
    auto* field = dynamic_cast<platform::detail::FittingField*>(Control(ids::kLeftFolderName));
    ASSERT_NE(field, nullptr);
    // The family the field was given, as the system resolves it; it is the reference for the first
    // and last steps.
    const QString chosenFamily = QFontInfo(field->ChosenFont()).family();
    EXPECT_TRUE(field->ChosenFont().bold()) << "the folder-name field has the FolderNameFont";

    platform::SetControlText(ids::kLeftFolderName, "Sauvegarde du 2024-06-14");
    EXPECT_EQ(QFontInfo(field->font()).family(), chosenFamily);

    // Sixty letters are meant to be wider than the field in its own face, which forces the change.
    const std::string longName(60, 'n');
    platform::SetControlText(ids::kLeftFolderName, longName);
    EXPECT_EQ(QFontInfo(field->font()).family(), platform::detail::kNarrowFace);
    EXPECT_TRUE(field->font().bold()) << "the narrow twin keeps the weight";

    platform::SetControlText(ids::kLeftFolderName, "Photos");
    EXPECT_EQ(QFontInfo(field->font()).family(), chosenFamily);
    EXPECT_EQ(platform::ControlText(ids::kLeftFolderName), "Photos");
}

TEST(ProgressWindowTexts, EveryOperationsMessageFitsItsLabel) {
    const char* operations[] = {
        "Copie des fichiers en cours...", "Déplacement des fichiers en cours...",
        "Suppression de fichiers en cours...", "Envoi de fichiers à la corbeille..."};
    for (const char* operation : operations) {
        const int window = vireo::ShowProgressWindow(operation);
        ASSERT_GE(window, 0);
        const QString shown =
            ToQt(platform::TextForDisplay(platform::ControlText(ids::kProgressMessage)));
        // The message is measured line by line as it is displayed, since its full text on a single
        // line would be wider than anything the label shows.
        for (const QString& line : shown.split(QLatin1Char('\n'))) {
            ExpectFits(ids::kProgressMessage, line.toStdString());
        }
        // Closed before the next pass, as the label is looked up by its control id alone.
        vireo::CloseProgressWindow(window);
    }
}

// Runs the About window's own loop, checks what it shows, then closes it with "Fermer".
void WithAboutWindowOpen(const std::function<void()>& check) {
    // The timer is set before the window opens, because ShowAboutWindow does not return until the
    // window closes; its event loop then runs the check. A failed ASSERT in `check` leaves just
    // that function, so the closing click is still posted and the loop can end.
    QTimer::singleShot(0, [check] {
        check();
        platform::Event close;
        close.kind = platform::EventKind::ControlEvent;
        close.window = ids::kAboutWindow;
        close.source = ids::kAboutClose;
        close.type = platform::ControlEventType::LeftClick;
        platform::PostEvent(close);
    });
    vireo::ShowAboutWindow();
    // Clears what is left in the queue, so that no event of this window reaches a later test.
    platform::DiscardPendingEvents();
}

TEST(AboutWindowTexts, LinksButtonAndStatusFieldFit) {
    vireo::LoadIconSet();
    WithAboutWindowOpen([] {
        ExpectFits(ids::kAboutWebLink, platform::ControlText(ids::kAboutWebLink));
        ExpectFits(ids::kAboutMailLink, platform::ControlText(ids::kAboutMailLink));
        ExpectFits(ids::kAboutClose, platform::ControlText(ids::kAboutClose));
        ExpectStatusFieldFits(ids::kAboutWindow, ids::kAboutStatusBar, 1);
    });
}

// Wraps the label's text again with the same font and width, then looks at every resulting line. A
// line that starts with the colon or with "le " would show a break inside the group that has to
// stay together.
TEST(AboutWindowTexts, TheTextWrapsInsideItsLabelWithTheDateBesideTheNoticesColon) {
    vireo::LoadIconSet();
    WithAboutWindowOpen([] {
        EXPECT_EQ(platform::ControlText(ids::kAboutText), vireo::AboutText())
            << "the program's text is shown as it is";
        const auto* label = qobject_cast<const QLabel*>(Control(ids::kAboutText));
        ASSERT_NE(label, nullptr);
        const std::vector<QString> lines = WrappedLines(label, label->text());
        const QString date =
            QStringLiteral(":  le ") + ToQt(vireo::FormatBuildDate(settings::kBuildDate));
        bool dateWithItsColon = false;
        for (const QString& line : lines) {
            // Plain spaces are for comparing with the literals; the width below is measured on the
            // line with its own spaces.
            const QString plain = WithPlainSpaces(line).trimmed();
            EXPECT_FALSE(plain.startsWith(QLatin1Char(':'))) << plain.toStdString();
            EXPECT_FALSE(plain.startsWith(QStringLiteral("le "))) << plain.toStdString();
            // Word wrapping does not split a word, so a single word wider than the label would
            // still stick out; this catches it.
            EXPECT_LE(LineWidth(label->font(), line.trimmed()), TextRoom(label))
                << plain.toStdString();
            // One line is enough: it has to end with "compilée :  le " and the date.
            dateWithItsColon =
                dateWithItsColon || plain.endsWith(QStringLiteral("compilée ") + date);
        }
        EXPECT_TRUE(dateWithItsColon)
            << "the notice's last word, its colon and the date share a line";
        // The height is the number of lines times the line spacing: 10 lines of 15 pixels need
        // 150, which must not exceed the label's inner height.
        const int height =
            static_cast<int>(lines.size()) * QFontMetrics(label->font()).lineSpacing();
        EXPECT_LE(height, label->contentsRect().height()) << lines.size() << " lines";
    });
}

}  // namespace
