// Where the program's bytes meet Qt's text: what is shown, what comes back, and what a chooser's
// answer names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <string>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/qt/registry.h"
#include "platform/qt/text.h"
#include "platform/windows.h"
#include "support/qstring_printer.h"
#include "support/temp_tree.h"

namespace {

using platform::detail::FromQt;
using platform::detail::PathFromQt;
using platform::detail::ToQt;

// E9 is an accented e in Latin-1 but an incomplete sequence in UTF-8. The next constant is a
// different, valid name that really contains U+FFFD, and both look like kShown on screen. The
// tests below turn on telling these two names apart.
const std::string kLatin1 = "caf\xE9";
const std::string kReplacement = "caf\xEF\xBF\xBD";
const QString kShown = QString::fromUtf8("caf\uFFFD");

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Two different byte strings give the same QString here, so FromQt cannot restore the first from
// its text alone. Only valid UTF-8 makes the round trip.
TEST(QtText, OnlyTheShownTextReplacesBytesThatAreNotUtf8) {
    EXPECT_EQ(ToQt(kLatin1), kShown);
    EXPECT_EQ(ToQt(kReplacement), kShown);
    EXPECT_EQ(FromQt(ToQt("Répertoire")), "Répertoire");
    // The length is passed because a string built from the bare literal would end at the zero
    // byte.
    EXPECT_EQ(ToQt(std::string("a\0b", 3)).size(), 3) << "a zero byte is kept";
}

// The bytes lost in the shown text are recovered by comparing it with what is on disk, so each
// folder sets up one situation: "seul" has a single candidate, "pareils" has two names that look
// the same, and "vrai" holds a file whose real name is the shown text.
TEST(QtText, AChoosersAnswerNamesTheEntryItShowed) {
    testing_support::TempTree tree;
    tree.CreateFile(kLatin1 + "/dedans.txt");
    tree.CreateFile("seul/" + kLatin1);
    tree.CreateFile("pareils/caf\xE8");
    tree.CreateFile("pareils/" + kLatin1);
    tree.CreateFile("vrai/" + kReplacement);
    tree.CreateFile("vrai/" + kLatin1);
    const struct {
        const char* what;
        QString answer;
        std::string path;
    } cases[] = {
        {"folder", Q(tree.Root()) + kShown + "/", tree.Path(kLatin1 + "/")},
        {"file below it", Q(tree.Root()) + kShown + "/dedans.txt",
         tree.Path(kLatin1 + "/dedans.txt")},
        {"new name in it", Q(tree.Root()) + kShown + "/nouveau", tree.Path(kLatin1 + "/nouveau")},
        {"file", Q(tree.Path("seul/")) + kShown, tree.Path("seul/" + kLatin1)},
        // Qt cannot tell these apart: the answer stays the text it gave.
        {"two look-alikes", Q(tree.Path("pareils/")) + kShown,
         tree.Path("pareils/" + kReplacement)},
        {"the real name wins", Q(tree.Path("vrai/")) + kShown, tree.Path("vrai/" + kReplacement)},
        {"plain", Q(tree.Path("seul/")), tree.Path("seul/")},
    };
    // For "new name in it" the last part does not exist yet, but the folder above it must still be
    // resolved to its real bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(PathFromQt(c.answer), c.path) << c.what;
    }
}

class QtFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no control is created
        // without its window.
        ASSERT_EQ(platform::OpenWindow(0, 300, 100, "Champs", platform::kWindowSystemMenu), 0);
        platform::UseWindowForControls(0);
    }
    void TearDown() override { platform::CloseWindowById(0); }
};

// The bytes have to be kept beside the widget, whose own text holds U+FFFD in place of E9. They
// count only while the widget still shows them, as the last step checks.
TEST_F(QtFieldTest, AReadOnlyFieldGivesBackTheBytesItWasGiven) {
    const std::string folder = "/sauvegardes/" + kLatin1 + "/";
    ASSERT_TRUE(platform::CreateReadOnlyField(7, 0, 0, 200, 20, folder, 0));
    EXPECT_EQ(platform::ControlText(7), folder);
    auto* field = qobject_cast<QLineEdit*>(platform::detail::ControlWidget(7));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QString::fromUtf8("/sauvegardes/caf\uFFFD/"));
    platform::SetControlText(7, kReplacement);
    EXPECT_EQ(platform::ControlText(7), kReplacement);
    // Text changed in the field itself is the field's own.
    field->setText(QStringLiteral("autre"));
    EXPECT_EQ(platform::ControlText(7), "autre");
}

TEST_F(QtFieldTest, ANameLeftAsItWasInTheRequesterComesBackByteForByte) {
    platform::SetDialogResponder({});
    // AskForText blocks until its dialog closes, so the key press is queued beforehand and runs
    // inside the dialog's own event loop. Return is pressed without any edit, and the answer must
    // then be the original bytes, not the replacement shown in the field.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    EXPECT_EQ(platform::AskForText("Renommer", "Saisissez le nouveau nom :", kLatin1), kLatin1);
}

}  // namespace
