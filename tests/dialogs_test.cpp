// The real dialogs on the offscreen platform, driven the way a user drives them: typing into
// their fields and pressing their keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "support/temp_tree.h"
#include "support/user_script.h"

namespace {

// Shared by the call and the expected refusal, because the message box has to carry the chooser's
// title.
constexpr char kTitle[] = "Sélectionnez le profil de sauvegarde";

// Hidden dialogs are passed over, so nullptr also means that a dialog has closed, which the steps
// below rely on.
template <typename Widget>
Widget* Shown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Widget*>(widget); found != nullptr && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

using testing_support::UserScript;

// Types `text` into the file dialog's name field and presses Enter there.
void TypeFileNameAndAccept(const std::string& text) {
    // A failed ASSERT leaves just this helper, not the test that called it.
    QFileDialog* dialog = Shown<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    // setText replaces whatever the field held, and the Return key sends the name through the
    // dialog's own checks.
    field->setText(QString::fromStdString(text));
    QTest::keyClick(field, Qt::Key_Return);
}

// The script is set up before ChooseFileToOpen blocks, and its steps act while the chooser is up:
// a name in a missing folder, the refusal, then a name in an existing folder. The third step waits
// for the message box to go, so that the chooser is looked at after the refusal.
TEST(ProfileChooserDialog, RefusesANameWhoseFolderDoesNotExistAndStaysOpen) {
    testing_support::TempTree tree;
    const std::string profiles = tree.CreateDir("Quenlid");
    const std::string inMissingFolder = tree.Path("Absent/profil.ini");
    const std::string missingFile = tree.Path("Quenlid/nouveau.ini");
    std::string refusal;
    bool openAfterRefusal = false;
    UserScript script({
        {[] { return Shown<QFileDialog>() != nullptr; },
         [&] { TypeFileNameAndAccept(inMissingFolder); }},
        {[] { return Shown<QMessageBox>() != nullptr; },
         [&] {
             QMessageBox* box = Shown<QMessageBox>();
             refusal = (box->windowTitle() + "|" + box->text()).toStdString();
             box->accept();
         }},
        {[] { return Shown<QMessageBox>() == nullptr; },
         [&] {
             openAfterRefusal = Shown<QFileDialog>() != nullptr;
             // If the chooser had closed, there would be no field to type in, and
             // `openAfterRefusal` reports it below.
             if (openAfterRefusal) {
                 TypeFileNameAndAccept(missingFile);
             }
         }},
    });
    const std::string chosen = platform::ChooseFileToOpen(kTitle, profiles, "*.ini");
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(refusal, std::string(kTitle) + "|" + inMissingFolder +
                           "\nCe dossier n'existe pas.\nVérifiez le chemin d'accès.");
    EXPECT_TRUE(openAfterRefusal);
    // A missing file in an existing folder is the caller's to judge (start-up reports it).
    EXPECT_EQ(chosen, missingFile);
    EXPECT_EQ(Shown<QFileDialog>(), nullptr);
}

TEST(ProfileChooserDialog, CancellingGivesTheEmptyText) {
    testing_support::TempTree tree;
    UserScript script(
        {{[] { return Shown<QFileDialog>() != nullptr; }, [] { Shown<QFileDialog>()->reject(); }}});
    // The script rejects the dialog during this call, so the empty text comes from the cancel and
    // not from a missing choice.
    EXPECT_EQ(platform::ChooseFileToOpen(kTitle, tree.Root(), "*.ini"), "");
    EXPECT_TRUE(script.Finished());
}

}  // namespace
